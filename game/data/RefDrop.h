#pragma once

#include <cstdint>
#include <string>

#include "engine/base/RefPtr.h"

namespace bb {

// What a character yields when it is beaten. Only the money is paid out; the stamp id and
// the drop chance are kept for saved data but nothing reads them.
class RefDrop : public Ref {
public:
    static RefPtr<RefDrop> create() { return createWithInit<RefDrop>(); }
    static RefPtr<RefDrop> create(int32_t money);
    bool init() { return true; }

    virtual int32_t getMoney() const { return money_; }
    virtual void setMoney(int32_t money) { money_ = money; }
    virtual std::string getStampId1() const { return stampId1_; }
    virtual void setStampId1(std::string id) { stampId1_ = std::move(id); }
    virtual int32_t getDropItemPer() const { return dropItemPer_; }
    virtual void setDropItemPer(int32_t percent) { dropItemPer_ = percent; }

private:
    int32_t money_ = 0;
    std::string stampId1_;
    int32_t dropItemPer_ = 0;
};

}  // namespace bb
