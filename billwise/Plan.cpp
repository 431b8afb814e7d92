/*
 * Builds the bill-wise steps of a document save, decides each one's outcome ahead of the save and
 * runs them later. PartyPlan and AsListed put the steps together, Gather fills in their results,
 * and Apply carries them out. Gather's trial runs and Apply share Run, so a listing is made by the
 * same calls as the save.
 */
#include "billwise/Plan.h"

#include <algorithm>

#include "masters/Lookups.h"

namespace billwise {

namespace {

// An Adjust step with neither negative nor a result does nothing, so a plan that skipped Gather
// saves no adjustment.
void Run(const db::Connection& cnMst, db::Connection& cnTrn, const Step& s, const BwDoc& doc) {
    if (s.kind == Step::Reverse)
        ReverseAdjustment(cnTrn, doc);
    else if (s.negative)
        SaveNegative(cnTrn, doc);
    else if (s.result)
        SaveAdjustment(cnMst, cnTrn, doc, *s.result);
}

}  // namespace

bool TakesBillWise(const db::Connection& cnMst, std::int64_t actId) {
    return actId > 0 && !masters::IsAccountOfKind(cnMst, actId, masters::kUnadjustedKinds);
}

void AddReverse(Plan& plan, const BwDoc& doc) {
    const bool done = std::ranges::any_of(
        plan, [&](const Step& s) { return s.kind == Step::Reverse && s.doc.actId == doc.actId; });
    if (!done) plan.push_back({Step::Reverse, doc, 3});
}

void AddAdjust(Plan& plan, const BwDoc& doc, int status) { plan.push_back({Step::Adjust, doc, status}); }

// Example: an edit that moves a bill from party 40 to 52 gives Reverse on 40, then Adjust on 52
// with status 2.
Plan PartyPlan(const db::Connection& cnMst, const BwDoc& doc, bool isNew, std::int64_t formerParty) {
    Plan plan;
    if (!isNew && formerParty > 0 && formerParty != doc.actId && TakesBillWise(cnMst, formerParty)) {
        BwDoc former = doc;
        former.actId = formerParty;
        AddReverse(plan, former);
    }
    if (TakesBillWise(cnMst, doc.actId)) AddAdjust(plan, doc, isNew ? 1 : 2);
    return plan;
}

Plan AsListed(const db::Connection& cnMst, const db::Connection& cnTrn, const BwDoc& doc, int status) {
    Plan plan;
    AddAdjust(plan, doc, status);
    plan.back().result = ListAdjustment(cnMst, cnTrn, doc, status);
    return plan;
}

AdjResult OnAccount(Listing l) {
    SetOnAccount(l, true);
    return l;
}

void Gather(const db::Connection& cnMst, db::Connection& cnTrn, Plan& plan, const Ask& ask) {
    for (std::size_t i = 0; i < plan.size(); ++i) {
        Step& s = plan[i];
        // Earlier decisions are dropped, so Gather can run again on the same plan.
        s.negative = false;
        s.result.reset();
        if (s.kind != Step::Adjust) continue;
        // Step 2 is listed with steps 0 and 1 applied; their results are already decided because
        // the loop goes in order.
        const Listing l = ListAfter(cnMst, cnTrn, s.doc, s.status, [&](db::Connection& cn) {
            for (std::size_t j = 0; j < i; ++j) Run(cnMst, cn, plan[j], plan[j].doc);
        });
        if (s.status == 2 && NeedsGiveBack(l)) {
            s.negative = true;
            continue;
        }
        std::optional<AdjResult> r = ask(l);
        s.result = r ? std::move(*r) : OnAccount(l);
    }
}

void Apply(const db::Connection& cnMst, db::Connection& cnTrn, const Plan& plan, std::int64_t docNo,
           std::int64_t file1Id) {
    for (const Step& s : plan) {
        BwDoc doc = s.doc;
        doc.docNo = docNo;
        doc.file1Id = file1Id;
        Run(cnMst, cnTrn, s, doc);
    }
}

}  // namespace billwise
