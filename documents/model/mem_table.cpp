/*
 * Keeps rows of typed cells for one data set, each cell a TValue or empty. Set converts a value to
 * its field's kind as it stores it into the last row, so each cell holds that kind or nothing; the
 * As readers convert again on the way out, with empty cells reading as 0, false or empty text.
 */
#include "documents/model/mem_table.h"

#include <stdexcept>

#include "core/json.h"

namespace tellary::documents {
namespace {

// Text and empty cells both read as 0.0, so AsFloat of a text field gives 0.
double ToDouble(const TValue& v) {
    if (const auto* i = std::get_if<std::int64_t>(&v)) return static_cast<double>(*i);
    if (const auto* d = std::get_if<double>(&v)) return *d;
    if (const auto* b = std::get_if<bool>(&v)) return *b ? 1.0 : 0.0;
    return 0.0;
}

// Integer truncates a double toward zero, 2.9 becoming 2; text into any non-text field throws
// invalid_argument; an empty value passes through for every kind.
TValue Convert(TFieldKind kind, TValue value) {
    if (std::holds_alternative<std::monostate>(value)) return value;
    switch (kind) {
        case TFieldKind::Integer:
            if (const auto* d = std::get_if<double>(&value)) return static_cast<std::int64_t>(*d);
            if (const auto* b = std::get_if<bool>(&value)) return std::int64_t{*b ? 1 : 0};
            if (std::holds_alternative<std::string>(value))
                throw std::invalid_argument("text into an integer field");
            return value;
        case TFieldKind::Float:
            if (std::holds_alternative<std::string>(value))
                throw std::invalid_argument("text into a float field");
            return ToDouble(value);
        case TFieldKind::Boolean:
            if (std::holds_alternative<std::string>(value))
                throw std::invalid_argument("text into a Boolean field");
            return ToDouble(value) != 0.0;
        case TFieldKind::Text:
            if (std::holds_alternative<std::string>(value)) return value;
            if (const auto* i = std::get_if<std::int64_t>(&value)) return std::to_string(*i);
            if (const auto* b = std::get_if<bool>(&value))
                return std::string(*b ? "True" : "False");
            return json::FormatDouble(std::get<double>(value));
    }
    return value;
}

}  // namespace

TMemTable::TMemTable(std::string dataSetName, std::vector<TField> fields)
    : dataSetName_(std::move(dataSetName)), fields_(std::move(fields)) {}

// Adds an all-empty row; only the last row is ever written.
void TMemTable::Append() { rows_.emplace_back(fields_.size()); }

// Adds a row only to an empty table, so Set has one to write.
void TMemTable::Edit() {
    if (rows_.empty()) Append();
}

// Linear search by exact name; -1 when absent.
int TMemTable::FieldIndex(std::string_view field) const {
    for (std::size_t i = 0; i < fields_.size(); ++i)
        if (fields_[i].name == field) return static_cast<int>(i);
    return -1;
}

void TMemTable::Set(std::string_view field, TValue value) {
    const int index = FieldIndex(field);
    if (index < 0) throw std::out_of_range("no field " + std::string(field));
    // Set always writes the last row, so Append or Edit must come first.
    if (rows_.empty()) throw std::out_of_range("no current row");
    rows_.back()[index] = Convert(fields_[index].kind, std::move(value));
}

const TValue& TMemTable::Value(std::size_t row, std::string_view field) const {
    const int index = FieldIndex(field);
    if (index < 0) throw std::out_of_range("no field " + std::string(field));
    // at throws out_of_range for a row past the last.
    return rows_.at(row)[index];
}

bool TMemTable::IsNull(std::size_t row, std::string_view field) const {
    return std::holds_alternative<std::monostate>(Value(row, field));
}

double TMemTable::AsFloat(std::size_t row, std::string_view field) const {
    return ToDouble(Value(row, field));
}

std::int64_t TMemTable::AsInteger(std::size_t row, std::string_view field) const {
    const TValue& v = Value(row, field);
    if (const auto* i = std::get_if<std::int64_t>(&v)) return *i;
    return static_cast<std::int64_t>(ToDouble(v));
}

std::string TMemTable::AsString(std::size_t row, std::string_view field) const {
    const TValue& v = Value(row, field);
    if (std::holds_alternative<std::monostate>(v)) return {};
    // Goes through the Text rule, so an integer 5 reads as "5" and a Boolean as True or False.
    return std::get<std::string>(Convert(TFieldKind::Text, v));
}

bool TMemTable::AsBoolean(std::size_t row, std::string_view field) const {
    return ToDouble(Value(row, field)) != 0.0;
}

}  // namespace tellary::documents
