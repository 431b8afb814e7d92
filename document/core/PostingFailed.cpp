/*
 * Runs a posting and wraps its failures in PostingFailed, which carries the cause's message and
 * the original exception, while refusals pass through unchanged.
 */
#include "document/core/PostingFailed.h"

#include <string>

#include "document/core/Refusal.h"

namespace document {

namespace {

std::string WhatOf(const std::exception_ptr& cause) {
    try {
        std::rethrow_exception(cause);
    } catch (const std::exception& e) {
        return e.what();
    } catch (...) {
        return "Unknown error";
    }
}

}  // namespace

PostingFailed::PostingFailed(std::exception_ptr cause) : std::runtime_error(WhatOf(cause)), cause_(cause) {}

void RunPosting(const std::function<void()>& post) {
    try {
        post();
    } catch (const Refused&) {
        // Refused is itself a std::exception, so this handler must stand first or refusals would
        // be wrapped too.
        throw;
    } catch (const std::exception&) {
        throw PostingFailed(std::current_exception());
    }
}

}  // namespace document
