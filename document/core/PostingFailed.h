#pragma once
// A failed posting of a document's voucher: the save's box shows its cause,
// naming no document in a lock clash notice.
#include <exception>
#include <functional>
#include <stdexcept>

namespace document {

class PostingFailed : public std::runtime_error {
public:
    explicit PostingFailed(std::exception_ptr cause);
    std::exception_ptr cause() const { return cause_; }

private:
    std::exception_ptr cause_;
};

// Runs a document's posting: a refusal passes as it is, any other failure as
// a PostingFailed.
void RunPosting(const std::function<void()>& post);

}  // namespace document
