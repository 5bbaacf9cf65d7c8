# Pak archives, random generators and the bit buffer. The pak tests make their archives
# with the pak writer's library.
brio_test(brio_app_data_tests
  SOURCES PakInterfaceTest.cpp RandomTest.cpp BufferTest.cpp
  LIBS brio_app pakwriter_lib)
brio_fuzz(fuzz_pak_directory
  SOURCES PakDirectoryFuzz.cpp
  LIBS brio_app
  CORPUS ${CMAKE_CURRENT_SOURCE_DIR}/corpus/pak_directory)
brio_fuzz(fuzz_pak_members
  SOURCES PakMemberFuzz.cpp
  LIBS brio_app
  CORPUS ${CMAKE_CURRENT_SOURCE_DIR}/corpus/pak_members)
