#include "zvk_zip/error_text.h"

#include <zip.h>

namespace zvk_zip::detail {

std::string zipErrorText(int code) {
    zip_error_t error;
    zip_error_init_with_code(&error, code);
    std::string text = zip_error_strerror(&error);
    zip_error_fini(&error);
    return text;
}

std::string composeError(const std::string& text, const std::string& method, const std::string& detail) {
    return text + "\nerror in method " + method + "\n" + detail;
}

}  // namespace zvk_zip::detail
