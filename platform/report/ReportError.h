#pragma once
#include <stdexcept>
#include <string>

namespace report {

enum class ErrorKind {
    MissingLayout,  // no layout of that name in the report folder
    BadLayout,      // the layout cannot be read
    BadFormula,     // a selection, named or sort formula cannot be read
    BadFileName,    // a layout or output name with a folder in it, or a database as output
    DataFile,       // a data file of the layout is not given or cannot be read
    Output,         // the output cannot be written, printed or shown
};

class Error : public std::runtime_error {
public:
    Error(ErrorKind kind, std::string description);
    ErrorKind kind() const { return kind_; }
    long number() const { return 20500 + static_cast<long>(kind_); }
    const std::string& description() const { return description_; }
    const std::string& source() const { return source_; }

private:
    ErrorKind kind_;
    std::string description_;
    std::string source_ = "Kestravon.Report";
};

}  // namespace report
