#pragma once
// The values of the description language: a single token as it was written (quotes
// kept), or a list of values. Lists own their children.

#include <memory>
#include <string>
#include <vector>

namespace Brio {

class DataElement
{
public:
    explicit DataElement(bool isList) : mIsList(isList) {}
    virtual ~DataElement() = default;
    // A deep copy, owned by the caller.
    virtual std::unique_ptr<DataElement> Duplicate() const = 0;

    bool mIsList;
};

class SingleDataElement : public DataElement
{
public:
    SingleDataElement() : DataElement(false) {}
    explicit SingleDataElement(std::string text) : DataElement(false), mString(std::move(text)) {}
    SingleDataElement(const SingleDataElement& other) : DataElement(false), mString(other.mString) {}
    std::unique_ptr<DataElement> Duplicate() const override;

    std::string mString;
};

class ListDataElement : public DataElement
{
public:
    ListDataElement() : DataElement(true) {}
    ListDataElement(const ListDataElement& other);
    // Drops the children and takes duplicates of the other's.
    ListDataElement& operator=(const ListDataElement& other);
    std::unique_ptr<DataElement> Duplicate() const override;

    size_t size() const { return mElementVector.size(); }
    bool empty() const { return mElementVector.empty(); }
    DataElement* at(size_t i) const { return mElementVector[i].get(); }
    void push_back(std::unique_ptr<DataElement> element) { mElementVector.push_back(std::move(element)); }

    std::vector<std::unique_ptr<DataElement>> mElementVector;
};

} // namespace Brio
