/*
 * Applies the board's rules on top of the saved BallsData, which holds the cells and the upgrade
 * level, while this class keeps just pointers to it and to the parameters. Prices, refunds and the
 * common power derive from the worth computed by GetWorth and are worked out anew on each call, so
 * there is no cached figure to refresh after a move. Purchase, Sell, merging and Expand change the
 * data first and raise their event last, so listeners see the finished board.
 */
#include "game/balls/BallsManager.h"

#include "engine/core/Log.h"
#include "game/core/EventBus.h"
#include "game/core/Global.h"
#include "game/progress/BallsData.h"
#include "game/progress/Currencies.h"
#include "game/progress/PlayerProgress.h"
#include "game/talents/TalentsManager.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace Orvane::Balls {

namespace {
constexpr int64_t kMax64 = std::numeric_limits<int64_t>::max();
// Held as 64 bits so that it compares with wide sums without a narrowing cast.
constexpr int64_t kMax32 = std::numeric_limits<int32_t>::max();

int64_t Add64(int64_t a, int64_t b) {
    int64_t r = 0;
    // A sum can overflow only when both terms have the same sign, so the sign of b tells which
    // limit was passed.
    return __builtin_add_overflow(a, b, &r) ? (b > 0 ? kMax64 : std::numeric_limits<int64_t>::min()) : r;
}
int64_t Mul64(int64_t a, int64_t b) {
    int64_t r = 0;
    if (!__builtin_mul_overflow(a, b, &r)) return r;
    // Equal signs mean the true product was positive. A zero factor cannot overflow, so it never
    // gets here.
    return (a < 0) == (b < 0) ? kMax64 : std::numeric_limits<int64_t>::min();
}
int32_t To32(int64_t v) {
    return static_cast<int32_t>(std::clamp<int64_t>(v, std::numeric_limits<int32_t>::min(), kMax32));
}
} // namespace

BallsManager::~BallsManager() {
    // The handler captures `this`, so it must be gone before the object is.
    Talents::TalentsManager::TalentBought.UnsubscribeAll(this);
}

void BallsManager::Initialize() {
    data = &Global::PlayerProgress().BallsData();
    // Dropping an earlier subscription first lets Initialize run twice without one talent
    // enlarging the board twice.
    parameters = &Global::BallsParameters();
    // Each ExpandInventory talent bought enlarges the board, before the purchase is announced.
    Talents::TalentsManager::TalentBought.UnsubscribeAll(this);
    Talents::TalentsManager::TalentBought.Subscribe(this, [this](Talents::ETalentType talent) {
        if (talent == Talents::ETalentType::ExpandInventory) Expand();
    });
}

Progress::BallsData& BallsManager::Data() const {
    // Falls back to the global progress, so queries also work before Initialize has set the
    // pointer.
    return data ? *data : Global::PlayerProgress().BallsData();
}

const BallsParameters& BallsManager::Parameters() const {
    return parameters ? *parameters : Global::BallsParameters();
}

Matrix<int32_t>& BallsManager::GetMatrix() const {
    // The reference is writable although the method is const. Expand resizes the board through it
    // and therefore saves by itself.
    return Data().Balls();
}

int32_t BallsManager::GetLevel(int x, int y) const {
    const Matrix<int32_t>& m = GetMatrix();
    return m.Contains(x, y) ? m(x, y) : 0;
}

std::vector<int32_t> BallsManager::GetBallLevels() const {
    std::vector<int32_t> levels;
    for (auto cell : GetMatrix())
        if (cell.Value() > 0) levels.push_back(cell.Value());
    return levels;
}

const BallInfo* BallsManager::GetBallInfo(int32_t level) const {
    const auto& balls = Parameters().Balls();
    if (level <= 0 || balls.empty()) return nullptr;
    // Looks repeat: with 5 entries, level 1 and level 6 both use entry 0. The empty check above
    // also keeps the modulus from dividing by zero.
    return &balls[static_cast<size_t>(level - 1) % balls.size()];
}

Engine::Asset<Engine::Template> BallsManager::GetBallByLevel(int32_t level) const {
    const BallInfo* info = GetBallInfo(level);
    return info ? info->Ball : nullptr;
}

bool BallsManager::IsExistEmptyField() const {
    for (auto cell : GetMatrix())
        if (cell.Value() == 0) return true;
    return false;
}

bool BallsManager::CanMerge() const {
    std::vector<int32_t> levels = GetBallLevels();
    // Sorting brings equal levels side by side: 3, 1, 3 becomes 1, 3, 3. Empty cells are not in
    // the list, so two of them never count as a pair.
    std::sort(levels.begin(), levels.end());
    return std::adjacent_find(levels.begin(), levels.end()) != levels.end();
}

int64_t BallsManager::DecomposeBallLevel(int32_t level) {
    if (level <= 0) return 0;
    // Level 63 gives 2^62, the largest power of two that fits; from level 64 on the shift would
    // reach the sign bit.
    if (level - 1 >= 63) return kMax64;
    return int64_t{1} << (level - 1);
}

// Levels 1, 1 and 3 give 1 + 1 + 4 = 6. Below saturation a merge keeps the worth, since two balls
// of 2^(L-1) become one of 2^L, so merging does not change the next price.
int64_t BallsManager::GetWorth() const {
    int64_t worth = 0;
    for (auto cell : GetMatrix())
        worth = Add64(worth, DecomposeBallLevel(cell.Value()));
    return worth;
}

float BallsManager::GetPriceMultiplier() const {
    return Global::TalentsManager().GetTotalValueMultiplier(Talents::ETalentType::BallsPrice, true);
}

int64_t BallsManager::PriceAtWorth(int64_t worth, float multiplier) const {
    const BallsParameters& p = Parameters();
    const int64_t base = Add64(p.InitialPrice(), Mul64(p.PriceStep(), worth));
    const float price = std::ceil(static_cast<float>(base) * multiplier);
    // The first test catches NaN. Both limits are checked before the cast, because converting a
    // float that does not fit the integer is undefined. With initial price 10, step 5, worth 5 and
    // multiplier 0.5, 35 becomes 17.5 and is rounded up to 18.
    if (!(price == price) || price <= 0.0f) return 0;
    if (price >= static_cast<float>(kMax32)) return kMax32;
    return static_cast<int64_t>(price);
}

int32_t BallsManager::GetCurrentPrice() const {
    return To32(PriceAtWorth(GetWorth(), GetPriceMultiplier()));
}

bool BallsManager::Purchase() {
    // A full board has nowhere to put the ball: refuse before any coin is taken.
    if (!IsExistEmptyField()) {
        Engine::Log::Info("balls: the board is full; nothing bought");
        return false;
    }
    // The price is read before the ball is added, because the new ball raises the worth and with
    // it the price.
    if (!CurrencyTypeExtensions::Spend(ECurrencyType::Soft, GetCurrentPrice())) return false;
    Data().Purchase();
    EventBus::BallPurchased.Raise();
    return true;
}

int32_t BallsManager::GetSellPrice(int x, int y) const {
    const int32_t level = GetLevel(x, y);
    if (level <= 0) return 0;
    if (GetBallLevels().size() <= 1) return 0;
    const int64_t worth = GetWorth();
    // The limit keeps worth - k from going below zero in the loop.
    const int64_t n = std::min(DecomposeBallLevel(level), worth);
    const float m = GetPriceMultiplier();
    // Term by term as the prices were paid; each term is at most the 32-bit limit, so the sum stops
    // as soon as it reaches it. Past a million terms (a level-21 ball and above) the rest is summed in
    // closed form: those terms are large enough that the ceiling of each no longer matters.
    constexpr int64_t kExactTerms = int64_t{1} << 20;
    int64_t refund = 0;
    const int64_t exact = std::min(n, kExactTerms);
    // Walks back through the worths before each unit was added. With initial price 10, step 5,
    // multiplier 1 and worth 6, a level-3 ball (n = 4) uses worths 5, 4, 3, 2 and refunds 35 + 30
    // + 25 + 20 = 110.
    for (int64_t k = 1; k <= exact && refund < kMax32; ++k)
        refund = Add64(refund, PriceAtWorth(worth - k, m));
    if (refund < kMax32 && n > exact) {
        const BallsParameters& p = Parameters();
        // Worths from worth - n up to worth - exact - 1.
        const double count = static_cast<double>(n - exact);
        const double low = static_cast<double>(worth - n);
        const double high = static_cast<double>(worth - exact - 1);
        // Sum of an arithmetic series: the fixed price times the count, plus the step times the
        // sum of the worths. Worths 2 to 5 would give (2 + 5) x 4 / 2 = 14. Doubles hold sizes
        // that would overflow 64-bit integers, and the ceiling is taken once for the whole rest.
        const double sum = count * p.InitialPrice() + p.PriceStep() * (low + high) * count / 2.0;
        const double rest = std::ceil(sum * m);
        refund = rest >= static_cast<double>(kMax32) ? kMax32 : Add64(refund, static_cast<int64_t>(rest));
    }
    return To32(refund);
}

void BallsManager::Sell(int x, int y) {
    if (GetLevel(x, y) <= 0) return;
    if (GetBallLevels().size() <= 1) return;
    // Must come before the cell is cleared: the refund depends on the ball's level and on the
    // worth that still includes it.
    const int32_t refund = GetSellPrice(x, y);
    Data().Sell(x, y);
    CurrencyTypeExtensions::Add(ECurrencyType::Soft, refund);
    EventBus::BallSold.Raise();
}

bool BallsManager::MergeItems(int x1, int y1, int x2, int y2, bool& isMerge) {
    // Set first, so each early return leaves the caller's flag defined.
    isMerge = false;
    if (x1 == x2 && y1 == y2) return false;
    const Matrix<int32_t>& m = GetMatrix();
    if (!m.Contains(x1, y1) || !m.Contains(x2, y2)) {
        Engine::Log::Warn("balls: drop from ({}, {}) onto ({}, {}) leaves the {} x {} board; ignored", x2, y2,
                          x1, y1, m.Width(), m.Height());
        return false;
    }
    // Both levels are copied before any write, so the swap below does not lose the one overwritten
    // first.
    const int32_t a = m(x1, y1);
    const int32_t b = m(x2, y2);
    if (a > 0 && a == b) {
        // Two level-2 balls leave a 3 here and an empty second cell. A ball at the highest 32-bit
        // level keeps its level instead of wrapping to a negative one.
        Data().SetLevel(x1, y1, a == std::numeric_limits<int32_t>::max() ? a : a + 1);
        Data().SetLevel(x2, y2, 0);
        EventBus::BallsMerged.Raise();
        isMerge = true;
        return true;
    }
    if (a == 0 && b == 0) return false;
    // The same two writes serve a move: with an empty target a is 0, so the source cell ends up
    // empty. No event is raised for a move or a swap.
    Data().SetLevel(x1, y1, b);
    Data().SetLevel(x2, y2, a);
    return true;
}

void BallsManager::Expand() {
    // The upgrade is recorded before the size is looked up, so the level read below is the new
    // one. It is also saved and announced when the table has no matching size.
    Data().UpgradeInventoryLevel();
    const auto& sizes = Parameters().InventorySizes();
    const int32_t level = Data().InventoryUpgradeLevel();
    if (sizes.empty()) {
        Engine::Log::Error("{}.json: inventorySizes is empty; the board keeps its size",
                           BallsParameters::ResourcePath());
    } else {
        size_t index = static_cast<size_t>(std::max(level, 0));
        if (index >= sizes.size()) {
            Engine::Log::Error(
                "{}.json: inventorySizes has no entry {} (upgrade {}); the board keeps the last "
                "size",
                BallsParameters::ResourcePath(), index, level);
            index = sizes.size() - 1;
        }
        Matrix<int32_t>& m = GetMatrix();
        // Never shrink: a smaller entry would drop balls.
        m.Resize(std::max(m.Width(), sizes[index].x), std::max(m.Height(), sizes[index].y));
    }
    Progress::SaveProgress();
    EventBus::InventoryExpanded.Raise();
}

float BallsManager::PowerFactor() const {
    return 1.0f + Global::TalentsManager().GetTotalValueSum(Talents::ETalentType::BallsDamage);
}

int32_t BallsManager::GetCommonPower() const {
    const float power = std::ceil(static_cast<float>(GetWorth()) * PowerFactor());
    // Saturates before the cast, which would be undefined for a larger float; a negative or NaN
    // power ends as 0 below.
    if (power >= static_cast<float>(kMax32)) return static_cast<int32_t>(kMax32);
    return power > 0.0f ? static_cast<int32_t>(power) : 0;
}

float BallsManager::GetMinPower() const {
    const std::vector<int32_t> levels = GetBallLevels();
    if (levels.empty()) return 0.0f;
    const int32_t low = *std::min_element(levels.begin(), levels.end());
    // Computed with ldexp rather than DecomposeBallLevel, which stops growing at level 64. A float
    // holds 2^127, so from level 129 ldexp gives infinity and the minimum brings it back to the
    // largest finite value.
    return std::min(std::ldexp(1.0f, low - 1) * PowerFactor(), std::numeric_limits<float>::max());
}

float BallsManager::GetMaxPower() const {
    const std::vector<int32_t> levels = GetBallLevels();
    if (levels.empty()) return 0.0f;
    const int32_t high = *std::max_element(levels.begin(), levels.end());
    // The same formula and cap as GetMinPower, so both agree when the balls on the board share one
    // level.
    return std::min(std::ldexp(1.0f, high - 1) * PowerFactor(), std::numeric_limits<float>::max());
}

} // namespace Orvane::Balls
