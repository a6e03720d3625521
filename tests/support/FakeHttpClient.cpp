/*
 * Holds each request with its completion until the test answers it by index. Both kinds of answer
 * go through deliver(), which queues the completion on the Director.
 */
#include "FakeHttpClient.h"

#include <algorithm>

#include "engine/core/Director.h"

namespace bb::test {

void FakeHttpClient::send(HttpRequest request, Completion done) {
    requests_.push_back({std::move(request), std::move(done), false});
}

size_t FakeHttpClient::unanswered() const {
    return static_cast<size_t>(
        std::count_if(requests_.begin(), requests_.end(), [](auto& p) { return !p.answered; }));
}

void FakeHttpClient::respond(size_t i, long code, std::string body) {
    HttpResponse r;
    r.responseCode = code;
    r.body = std::move(body);
    deliver(i, std::move(r));
}

void FakeHttpClient::fail(size_t i, std::string error) {
    HttpResponse r;
    r.error = std::move(error);
    deliver(i, std::move(r));
}

void FakeHttpClient::deliver(size_t i, HttpResponse r) {
    // An unknown index or a second answer is ignored, so a completion is queued at most once.
    if (i >= requests_.size() || requests_[i].answered) return;
    Pending& p = requests_[i];
    p.answered = true;
    r.tag = p.request.tag;
    // The lambda owns copies, since requests_ may grow and move its elements before it runs.
    Director::getInstance()->performInMainThread([done = p.done, r = std::move(r)] {
        if (done) done(r);
    });
}

}  // namespace bb::test
