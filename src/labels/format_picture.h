#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace quillmark {

// A value for one field of a picture: a text for a string field, a whole number for a number
// field.
using PictureValue = std::variant<std::string, std::int64_t>;

// Lays out the values in the fields of a picture, each call from the picture's first
// character. String fields ("\", blanks, "\") cut or pad their text to the field's width;
// number fields (runs of "#", with "," switching on thousands separators) right-align the
// number, or write "%" and the whole number when it does not fit. Everything else is copied.
// When the values run out, the literal text up to the next field is copied and the layout
// stops there. A value of the wrong kind for its field is a programming error.
std::string FormatPicture(std::string_view picture, const std::vector<PictureValue>& values);

}  // namespace quillmark
