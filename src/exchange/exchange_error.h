#pragma once

#include <stdexcept>
#include <string>

namespace bidsim::exchange {

// A table that cannot be read or imported, or a file that cannot be written.
// The text is for the user: it names the file and says what is wrong (and the
// row, where there is one), in Chinese.
class ExchangeError : public std::runtime_error {
public:
    ExchangeError(const std::string& file, const std::string& reason)
        : std::runtime_error("文件“" + file + "”" + reason), file_(file), reason_(reason) {}

    const std::string& file() const { return file_; }
    const std::string& reason() const { return reason_; }

private:
    std::string file_;
    std::string reason_;
};

}  // namespace bidsim::exchange
