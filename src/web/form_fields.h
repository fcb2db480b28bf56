#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace quillmark {

// The fields of a query string or of a form's body (application/x-www-form-urlencoded), in
// their order: "a=1&b=x+y" is {a, 1}, {b, x y}; "%XX" is the byte XX, a "%" not followed by two
// hex digits stays itself, a field without "=" has an empty value, empty fields are skipped.
using FormFields = std::vector<std::pair<std::string, std::string>>;
FormFields DecodeForm(std::string_view text);

// The value of the first field called `name`; nothing when there is none.
std::optional<std::string> FieldValue(const FormFields& fields, std::string_view name);

// A field's value as a whole number from `lowest` to `highest`; nothing for a missing field,
// one that is not all digits, or one out of the range.
std::optional<int> FieldNumber(const FormFields& fields, std::string_view name, int lowest,
                               int highest);

}  // namespace quillmark
