#include "config/config_name.h"

namespace quillmark {

std::string UpperCase(std::string text) {
  for (char& c : text) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return text;
}

std::string NormaliseConfigName(const std::string& configName) {
  return UpperCase(configName.substr(0, configName.find('.'))) + ".CFG";
}

}  // namespace quillmark
