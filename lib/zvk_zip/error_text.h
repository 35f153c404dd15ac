#pragma once

#include <string>

namespace zvk_zip::detail {

// libzip's text of one of its error codes (ZIP_ER_...).
std::string zipErrorText(int code);

// The library's error composition: `text`, "\nerror in method ", `method`, a newline and `detail`.
std::string composeError(const std::string& text, const std::string& method, const std::string& detail);

}  // namespace zvk_zip::detail
