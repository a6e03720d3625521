/*
 * Holds the data of one gacha: its kind, texts, price and one ticket count per stamp rank.
 * StampFactory::createGacha makes an object with zeroed counts and fills it from a table row. The
 * class only stores the numbers; it neither draws a stamp nor checks their range. Name and detail
 * are kept as given and pass through tr on each read, so translation happens at reading, not at
 * storing.
 */
#pragma once

#include <cstdint>
#include <string>

#include "engine/base/RefPtr.h"
#include "game/core/Lang.h"

namespace bb {

// The kinds of gacha the shop offers.
enum StampGacha : int32_t {
    GACHA_NORMAL = 10,
    GACHA_MAMA = 20,
    GACHA_MARVELOUS = 30,
};

// A gacha definition: the price of a draw and how many tickets each stamp of a rank puts
// into the draw (0 = that rank cannot come out).
class RefGacha : public Ref {
public:
    static RefPtr<RefGacha> create() { return createWithInit<RefGacha>(); }
    bool init() { return true; }

    virtual StampGacha getGacha() const { return gacha_; }
    virtual void setGacha(StampGacha gacha) { gacha_ = gacha; }
    virtual std::string getId() const { return id_; }
    virtual void setId(std::string id) { id_ = std::move(id); }
    virtual std::string getName() const { return tr(name_); }
    virtual void setName(std::string name) { name_ = std::move(name); }
    virtual std::string getDetail() const { return tr(detail_); }
    virtual void setDetail(std::string detail) { detail_ = std::move(detail); }
    virtual int32_t getCostMonety() const { return costMonety_; }
    virtual void setCostMonety(int32_t cost) { costMonety_ = cost; }
    // Tickets are per stamp, not per rank: with 5 here and 3 for mama rare, two normal stamps and
    // one mama rare stamp make 5 + 5 + 3 = 13 tickets.
    virtual int32_t getStampRankNormal() const { return rankNormal_; }
    virtual void setStampRankNormal(int32_t tickets) { rankNormal_ = tickets; }
    virtual int32_t getStampRankMaMaRare() const { return rankMaMaRare_; }
    virtual void setStampRankMaMaRare(int32_t tickets) { rankMaMaRare_ = tickets; }
    virtual int32_t getStampRankMajiRare() const { return rankMajiRare_; }
    virtual void setStampRankMajiRare(int32_t tickets) { rankMajiRare_ = tickets; }
    virtual int32_t getStampRankMajiHanapaneeRare() const { return rankMajiHanapaneeRare_; }
    virtual void setStampRankMajiHanapaneeRare(int32_t tickets) { rankMajiHanapaneeRare_ = tickets; }
    virtual int32_t getStampRankMarvelous() const { return rankMarvelous_; }
    virtual void setStampRankMarvelous(int32_t tickets) { rankMarvelous_ = tickets; }

private:
    // 0 is none of the three kinds, so a gacha whose kind was never set can be told apart.
    StampGacha gacha_ = static_cast<StampGacha>(0);
    std::string id_;
    std::string name_;
    std::string detail_;
    int32_t costMonety_ = 0;
    int32_t rankNormal_ = 0;
    int32_t rankMaMaRare_ = 0;
    int32_t rankMajiRare_ = 0;
    int32_t rankMajiHanapaneeRare_ = 0;
    int32_t rankMarvelous_ = 0;
};

}  // namespace bb
