/*
 * Fills the columns of a stock note's header row that are the same for every note, and returns the
 * row without writing it. It starts from the stored row or from a new key, then overwrites the
 * shared columns from the scope, the head and fixed values.
 */
#include "stores/NoteHeader.h"

#include "rules/rows/Rows.h"

namespace stores {

rows::SP NoteHeader(db::Connection& cnTrn, const document::DocScope& scope, const document::DocHead& head,
                    const std::optional<rows::SP>& held) {
    rows::SP sp;
    // An edited note keeps its key, prefix and number, so those in head are ignored. Columns not
    // set below also keep their stored values.
    if (held) {
        sp = *held;
    } else {
        sp.SPId = rows::NewKey<rows::SP>(cnTrn);
        sp.DocPref = head.docPref;
        sp.DocNo = head.docNo;
    }
    sp.NewID = scope.newId;
    sp.OldId = scope.oldId;
    sp.LocId = scope.locId;
    sp.SManId = 0;
    sp.GdnId = 0;
    sp.IdMark1.clear();
    sp.IdMark2.clear();
    sp.DocId = head.docId;
    sp.DocDate = head.docDate;
    sp.Act1Id = head.partyId;
    sp.Grp2Id = 6;
    sp.Act2Id = 2;
    sp.CNTId = sp.CustId = sp.NatRmvId = 0;
    sp.CatId = 0;
    sp.DueDays.clear();
    sp.DispThrough.clear();
    sp.DispDocNo.clear();
    sp.DispDocDate = scope.today;
    sp.Destination.clear();
    sp.TermsDelevary.clear();
    sp.DiscRate = sp.DiscVal = sp.STaxRate = sp.STaxVal = sp.SurRate = sp.SurVal = 0;
    sp.TOTRate = sp.TOTVal = sp.AddOthRate = sp.AddOthVal = sp.LessOthRate = sp.LessOthVal = 0;
    sp.STaxType = 0;
    sp.RoundUp = sp.AmtRct = 0;
    sp.IssDate = scope.today;
    sp.IssTime = "00:00";
    sp.RemvDate = scope.today;
    sp.RemvTime = "00:00";
    sp.File1Id = 0;
    sp.FreightType.clear();
    sp.FreightVal = 0;
    sp.LinkId = 0;
    // Status "2" is kept; any other status, an empty one included, is stored as "1".
    sp.SttsId = head.status == "2" ? "2" : "1";
    sp.UpStk = "1";
    sp.DCGRN = 0;
    sp.PackChrgRate = sp.PackChrgVal = sp.ExcRate = sp.ExcVal = sp.TransIns = 0;
    sp.UserId = scope.userId;
    return sp;
}

}  // namespace stores
