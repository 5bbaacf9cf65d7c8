brio_test(brio_xml_tests
  SOURCES XmlDocumentTest.cpp
  LIBS brio_xml pakwriter_lib)
target_compile_definitions(brio_xml_tests PRIVATE BRIO_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
brio_fuzz(fuzz_scrambled_xml
  SOURCES ScrambledXmlFuzz.cpp
  LIBS brio_xml
  CORPUS ${CMAKE_CURRENT_SOURCE_DIR}/corpus/scrambled_xml
  MAX_LEN 262144)
# Hand runs may add -dict=tests/framework/app/corpus/xml.dict.
brio_fuzz(fuzz_xml_shape
  SOURCES XmlShapeFuzz.cpp
  LIBS brio_xml
  CORPUS ${CMAKE_CURRENT_SOURCE_DIR}/corpus/xml_shape
  MAX_LEN 65536)
