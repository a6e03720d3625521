#include "services/FramePump.h"

#include "engine/core/Director.h"

namespace bb {

struct FramePump::State {
    Tick tick;
    bool pending = false;  // a call sits in the director's queue
    uint64_t posts = 0;    // numbers the calls, so a stale one cannot clear a newer one's flag

    // Travels with the queued call. When the call is dropped unrun (a director torn down
    // with its queue), the flag clears, and the next start() posts again.
    struct Ticket {
        Ticket(std::weak_ptr<State> s, uint64_t n) : state(std::move(s)), number(n) {}
        Ticket(const Ticket&) = delete;
        Ticket& operator=(const Ticket&) = delete;
        ~Ticket() {
            if (const auto s = state.lock(); s && s->posts == number) s->pending = false;
        }
        std::weak_ptr<State> state;
        uint64_t number;
    };

    static void post(const std::shared_ptr<State>& self) {
        self->pending = true;
        auto ticket = std::make_shared<Ticket>(self, ++self->posts);
        Director::getInstance()->performInMainThread([ticket] {
            const std::shared_ptr<State> s = ticket->state.lock();
            if (!s) return;
            s->pending = false;
            const bool again = s->tick(Director::getInstance()->getDeltaTime());
            // The tick may have destroyed the pump's owner (and the pump): then we hold the last reference.
            if (again && !s->pending && s.use_count() > 1) post(s);
        });
    }
};

FramePump::FramePump(Tick tick) : state_(std::make_shared<State>()) { state_->tick = std::move(tick); }

FramePump::~FramePump() = default;

void FramePump::start() {
    if (!state_->pending) State::post(state_);
}

bool FramePump::isRunning() const { return state_->pending; }

}  // namespace bb
