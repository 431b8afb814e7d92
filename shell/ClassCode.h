#pragma once
// Two different class codes of a document kind. A DocClass is what the
// registers, ledgers and excise rows show, from a table fixed in the program;
// a DocIdDefType is the DocType column of the delivered DocIdDef table, a code
// set of its own. The two are separate types so that one is never taken for
// the other. Here, below the rules, so the working context can hold them.
#include <string>
#include <string_view>

template <class Tag>
class ClassCode {
public:
    ClassCode() = default;
    explicit ClassCode(std::string_view code) : code_(code) {}
    const std::string& code() const { return code_; }
    bool empty() const { return code_.empty(); }
    friend bool operator==(const ClassCode&, const ClassCode&) = default;

private:
    std::string code_;
};

using DocClass = ClassCode<struct DocClassTag>;
using DocIdDefType = ClassCode<struct DocIdDefTypeTag>;
