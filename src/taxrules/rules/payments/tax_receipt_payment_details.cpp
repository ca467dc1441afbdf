/*
 * Keeps the levy lines of one entry, reads and writes them as a text of slashes and equal signs,
 * and spreads hand-set penalty and interest totals over them to the cent. Loading splits the text,
 * passes each item through AddToList and then fills in the levy texts by tax id. Those texts bring
 * the flags that decide which lines bear a charge, so they must be loaded before a spread. A
 * spread changes the custom shares alone: proportional shares cut to cents, then the leftover
 * cents, then a check against the requested totals.
 */
#include "taxrules/rules/payments/tax_receipt_payment_details.h"

#include <stdexcept>
#include <utility>

#include "ground/values/assertion_failed.h"
#include "ground/values/money_texts.h"
#include "taxrules/rules/payments/pay_list_batch_reads.h"

namespace {

// Empty pieces are kept, so "/5=1=2=3/" gives "", "5=1=2=3" and "", and an empty text gives one
// empty piece. The result therefore has at least one item, which lets LoadFromText call front()
// and back().
std::vector<std::string> SplitPayText(const std::string& text, char separator) {
  std::vector<std::string> items;
  size_t start = 0;
  for (;;) {
    const size_t at = text.find(separator, start);
    items.push_back(text.substr(start, at == std::string::npos ? std::string::npos : at - start));
    if (at == std::string::npos) return items;
    start = at + 1;
  }
}

const Currency kOneCent = Currency::Parse("0.01");

// The line's share of `change`: pay / base of it, cut toward zero to cents.
Currency ShareOf(Currency pay, Currency base, Currency change) {
  // The product of two raw amounts can outgrow 64 bits, hence the 128-bit step before dividing.
  // `base` must not be zero; SpreadCharge returns before it gets here with one.
  const int64_t raw =
      RoundedDivide(static_cast<__int128>(pay.Raw()) * change.Raw(), base.Raw(), RoundingMode::TowardZero);
  return TruncCurrency(2, Currency::FromRaw(raw));
}

// Hands out the cents between `total` and `target` one at a time, from the
// last line to the first and again, to the lines `takes` allows. The first
// walk passes over lines without a share yet; a later walk in which no line
// takes a cent ends the hand-out.
template <class Takes, class Share>
void HandOutCents(std::vector<std::unique_ptr<TTaxReceiptPaymentDetail>>& lines, Currency& total, Currency target,
                  Takes takes, Share share) {
  // With pays of 10.00 on three lines and a change of 1.00, the shares are 0.33 each and the last
  // line takes the missing cent. With a change of 0.02 all shares are 0.00, so the first walk
  // gives nothing and the second gives a cent to the last line and one to the middle line.
  for (int walk = 0; total != target; ++walk) {
    const Currency step = target > total ? kOneCent : -kOneCent;
    bool took = false;
    for (auto it = lines.rbegin(); it != lines.rend() && total != target; ++it) {
      TTaxReceiptPaymentDetail& line = **it;
      if (!takes(line) || line.ThisPay.IsZero()) continue;
      if (walk == 0 && share(line).IsZero()) continue;
      // A remainder below one cent cannot be reached by whole cents.
      if ((target - total) * (target > total ? 1 : -1) < kOneCent) return;
      // Share and running total move together, so `total` stays the sum the caller started with
      // plus the cents handed out.
      share(line) += step;
      total += step;
      took = true;
    }
    // Without this exit the loop would never end when no line can take a cent.
    if (!took && walk > 0) return;
  }
}

}  // namespace

TTaxReceiptPaymentDetail* TTaxReceiptPaymentDetails::GetTaxReceiptPaymentDetail(int index) const {
  // A negative index turns into a huge unsigned one, so at() raises std::out_of_range for it as
  // for an index past the end.
  return FItems.at(static_cast<size_t>(index)).get();
}

TTaxReceiptPaymentDetail* TTaxReceiptPaymentDetails::ItemForTaxId(int32_t taxID) const {
  for (const auto& item : FItems)
    if (item->TaxID == taxID) return item.get();
  return nullptr;
}

// LoadedPay is set for a new line only. A line loaded with 100.00 and later given 80.00 keeps
// 100.00 there, which is how DistibutionModified sees the change. A tax id that comes twice in one
// text ends with the later amounts on a single line.
void TTaxReceiptPaymentDetails::AddToList(int32_t taxID, Currency pay, Currency penalty, Currency interest) {
  TTaxReceiptPaymentDetail* line = ItemForTaxId(taxID);
  if (!line) {
    line = FItems.emplace_back(std::make_unique<TTaxReceiptPaymentDetail>()).get();
    line->TaxID = taxID;
    line->LoadedPay = pay;
  }
  line->ThisPay = pay;
  line->Penalty = penalty;
  line->Interest = interest;
  line->CustomPenalty = Currency();
  line->CustomInterest = Currency();
}

bool TTaxReceiptPaymentDetails::GetDistributionsModified() const {
  for (const auto& item : FItems)
    if (item->DistibutionModified()) return true;
  return false;
}

Currency TTaxReceiptPaymentDetails::GetTotalThisPay() const {
  Currency total;
  for (const auto& item : FItems) total += item->ThisPay;
  return total;
}

Currency TTaxReceiptPaymentDetails::GetTotalThisPayNoAdmin() const {
  Currency total;
  for (const auto& item : FItems)
    if (!item->IsAdminFee()) total += item->ThisPay;
  return total;
}

void TTaxReceiptPaymentDetails::LoadFromText(const std::string& text, const std::string& taxPeriod,
                                             TLevyLineTextCache* levies) {
  const std::vector<std::string> items = SplitPayText(text, '/');
  // The text "/" splits into two empty pieces and passes as a list without lines; an empty text
  // gives only one piece and is refused.
  if (items.size() < 2 || !items.front().empty() || !items.back().empty())
    throw EAssertionFailed("Levy line text must begin and end with '/': " + text);
  // The first and last pieces are the empty ones outside the slashes. Lines already held are not
  // cleared: the text is merged into them by tax id.
  for (size_t i = 1; i + 1 < items.size(); ++i) {
    const std::vector<std::string> fields = SplitPayText(items[i], '=');
    if (fields.size() != 4) throw EAssertionFailed("Levy line needs four fields: " + items[i]);
    int32_t taxID = 0;
    Currency pay, penalty, interest;
    try {
      size_t used = 0;
      taxID = std::stoi(fields[0], &used);
      // std::stoi stops quietly at the first character it cannot use, so "12x" would pass as 12
      // without this comparison.
      if (used != fields[0].size()) throw std::invalid_argument("'" + fields[0] + "' is not a valid integer value");
      pay = Currency::Parse(fields[1]);
      penalty = Currency::Parse(fields[2]);
      interest = Currency::Parse(fields[3]);
    } catch (const std::exception& e) {
      throw std::runtime_error("Error loading details for line \"" + items[i] + "\"#13" + e.what());
    }
    // Reached only once all four fields have converted, so a bad item never leaves a half-filled
    // line.
    AddToList(taxID, pay, penalty, interest);
  }
  LoadDescriptions(!taxPeriod.empty() && taxPeriod[0] == 'D', levies);
}

void TTaxReceiptPaymentDetails::LoadDescriptions(bool denial, TLevyLineTextCache* levies) {
  if (FItems.empty()) return;
  std::vector<int32_t> ids;
  for (const auto& item : FItems) ids.push_back(item->TaxID);
  TLevyLineTextCache readNow;
  // The local cache lives until the method returns, and the texts are copied into the lines before
  // that, so no line points into it.
  TLevyLineTextCache& rows = levies ? *levies : readNow;
  rows.Read(ids);
  for (const auto& item : FItems) {
    const TLevyLineTexts* tax = rows.Find(item->TaxID);
    // A levy without a row keeps the texts and flags its line already had.
    if (!tax) continue;
    item->Description = denial ? (tax->TaxPeriod + " " + tax->Description).substr(0, 29) : tax->Description;
    item->UITaxCode = tax->UITaxCode;
    item->SubjectToAdminFeeYN = tax->SubjectToAdminFeeYN;
    item->CalculationMethod = tax->CalculationMethod;
    item->SubjectToDiscountYN = tax->SubjectToDiscountYN;
    // Blank is not "N", so on a denial bill the levy lines count as bearing both charges when
    // SpreadCustomPenaltyInterest asks.
    item->PenaltyYN = denial ? std::string() : tax->PenaltyYN;
    item->InterestYN = denial ? std::string() : tax->InterestYN;
  }
}

// The custom shares are folded into the charges: a penalty of 1.00 with a custom share of 0.50 is
// written as 1.50. Loading the text again gives a Penalty of 1.50 and a custom share of zero, so
// the sum holds but the split is lost.
std::string TTaxReceiptPaymentDetails::GetPaymentDetailsText() const {
  std::string text = "/";
  for (const auto& item : FItems)
    text += std::to_string(item->TaxID) + "=" + item->ThisPay.ToFixed(2) + "=" +
            (item->Penalty + item->CustomPenalty).ToFixed(2) + "=" +
            (item->Interest + item->CustomInterest).ToFixed(2) + "/";
  return text;
}

void TTaxReceiptPaymentDetails::SetCustomPenaltyInterest(bool interestOnAdminFee, bool penaltyOnAdminFee,
                                                         Currency penalty, Currency interest) {
  // A spread that cannot reach the totals leaves the shares as they were.
  std::vector<std::pair<Currency, Currency>> before;
  before.reserve(FItems.size());
  for (const auto& item : FItems) before.emplace_back(item->CustomPenalty, item->CustomInterest);
  try {
    SpreadCustomPenaltyInterest(interestOnAdminFee, penaltyOnAdminFee, penalty, interest);
  } catch (...) {
    for (size_t i = 0; i < FItems.size(); ++i) {
      FItems[i]->CustomPenalty = before[i].first;
      FItems[i]->CustomInterest = before[i].second;
    }
    throw;
  }
}

void TTaxReceiptPaymentDetails::SpreadCustomPenaltyInterest(bool interestOnAdminFee, bool penaltyOnAdminFee,
                                                            Currency penalty, Currency interest) {
  // Old shares go first, so a second call spreads from the loaded charges and does not add to the
  // earlier spread.
  for (auto& item : FItems) {
    item->CustomPenalty = Currency();
    item->CustomInterest = Currency();
  }
  const auto bearsPenalty = [penaltyOnAdminFee](const TTaxReceiptPaymentDetail& line) {
    return line.IsAdminFee() ? penaltyOnAdminFee : line.PenaltyYN != "N";
  };
  const auto bearsInterest = [interestOnAdminFee](const TTaxReceiptPaymentDetail& line) {
    return line.IsAdminFee() ? interestOnAdminFee : line.InterestYN != "N";
  };
  SpreadCharge(
      penalty, bearsPenalty, [](TTaxReceiptPaymentDetail& line) -> Currency& { return line.Penalty; },
      [](TTaxReceiptPaymentDetail& line) -> Currency& { return line.CustomPenalty; });
  SpreadCharge(
      interest, bearsInterest, [](TTaxReceiptPaymentDetail& line) -> Currency& { return line.Interest; },
      [](TTaxReceiptPaymentDetail& line) -> Currency& { return line.CustomInterest; });
  Currency allPenalty, allInterest;
  for (const auto& item : FItems) {
    allPenalty += item->Penalty + item->CustomPenalty;
    allInterest += item->Interest + item->CustomInterest;
  }
  // Catches what SpreadCharge cannot do, such as a changed total with no line to bear it or a
  // target with a fraction of a cent. The raise makes SetCustomPenaltyInterest put the old shares
  // back.
  if (allPenalty != penalty || allInterest != interest)
    throw std::runtime_error("The payment penalty and interest cannot be adjusted to the requested values.");
}

template <class Bears, class Charged, class Share>
void TTaxReceiptPaymentDetails::SpreadCharge(Currency target, Bears bears, Charged charged, Share share) {
  Currency loaded, base;
  for (auto& item : FItems) {
    loaded += charged(*item);
    if (bears(*item)) base += item->ThisPay;
  }
  // Nothing can be shared in proportion to zero. The shares stay at zero, which the caller accepts
  // only if the loaded charges already equal the target.
  if (base.IsZero()) return;
  // Every line's charge counts, so a line that bears none keeps its own.
  Currency total = loaded;
  int paying = 0;
  for (auto& item : FItems) {
    if (!bears(*item)) continue;
    // The change is spread, not the whole target. With 3.00 loaded, a target of 5.00 and pays of
    // 75.00 and 25.00, the shares are 1.50 and 0.50. A lower target gives negative shares.
    share(*item) = ShareOf(item->ThisPay, base, target - loaded);
    total += share(*item);
    if (!item->ThisPay.IsZero()) ++paying;
  }
  if (paying > 0) HandOutCents(FItems, total, target, bears, share);
}
