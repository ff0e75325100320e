#pragma once
// An in-memory table that a document template reads as a data set: typed fields, rows appended
// or edited in place. A field that no one set stays null; the engine prints a null number as 0.

#include <cstdint>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace tellary::documents {

enum class TFieldKind { Integer, Float, Text, Boolean };

struct TField {
    std::string name;
    TFieldKind kind = TFieldKind::Text;
    std::size_t size = 0;  // declared text width; longer texts are kept whole
};

using TValue = std::variant<std::monostate, std::int64_t, double, std::string, bool>;

class TMemTable {
public:
    TMemTable(std::string dataSetName, std::vector<TField> fields);

    const std::string& dataSetName() const { return dataSetName_; }
    const std::vector<TField>& fields() const { return fields_; }

    // Starts a new row at the end; it becomes the current row.
    void Append();
    // Continues the current row; on an empty table this starts a row.
    void Edit();

    // Sets a field of the current row; the value is converted to the field's kind. Throws
    // std::out_of_range for a field the table does not have or when there is no current row.
    void Set(std::string_view field, TValue value);

    std::size_t RecordCount() const { return rows_.size(); }
    // Throws std::out_of_range for a bad row or field.
    const TValue& Value(std::size_t row, std::string_view field) const;
    bool IsNull(std::size_t row, std::string_view field) const;
    double AsFloat(std::size_t row, std::string_view field) const;  // null -> 0
    std::int64_t AsInteger(std::size_t row, std::string_view field) const;
    std::string AsString(std::size_t row, std::string_view field) const;  // null -> ""
    bool AsBoolean(std::size_t row, std::string_view field) const;
    // Index of a field, or -1.
    int FieldIndex(std::string_view field) const;
    const TField& Field(std::size_t index) const { return fields_.at(index); }

private:
    std::string dataSetName_;
    std::vector<TField> fields_;
    std::vector<std::vector<TValue>> rows_;
};

}  // namespace tellary::documents
