/*
 * Checks the main window's menu table against a hand-kept copy and against rules that hold over
 * the whole table. The copy in kMenus pins names, parents, captions and order, so an item that is
 * added, moved or renamed has to be changed in both places. Two more tests walk MenuTree() for
 * what the copy leaves out: rights, separators, shortcuts and clashing access keys. The last two
 * feed single captions to the ui caption functions and single names to MenuPath. The tests share
 * no changing state, so none depends on another having run.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "platform/ui/Menu.h"
#include "shell/MenuTable.h"

namespace {

// One expected row. The parent is given by name, so a flat list holds the nesting: mnuIsuDeptDt2
// is under mnuRptIsuDept1, that under mnuGDNRpts1, and that under mnuRpt0. An empty parent marks a
// menu on the bar itself. Rows stand depth first, the items of a submenu directly after it and
// before its next neighbour, and a new row has to go in at that same place.
struct Item {
    // Views are enough because kMenus fills them from string literals, which live as long as the
    // program; a temporary std::string would leave them dangling. The order of the three counts
    // too, as the rows are plain brace lists: swapping parent and caption would still compile.
    std::string_view name, under, caption;
};

// The main window's menus as the user sees them: name, submenu, caption.
const std::vector<Item> kMenus = {
    {"mnuMain0", "", "&Main  "},
    {"mnuLogIn", "mnuMain0", "Log &In"},
    {"mnuLogOut", "mnuMain0", "Log &Out"},
    {"mnuChPWD1", "mnuMain0", "&Change Password"},
    {"l20ll", "mnuMain0", "-"},
    {"mnuSelComp", "mnuMain0", "&Select Company"},
    {"l1l", "mnuMain0", "-"},
    {"mnuExit", "mnuMain0", "E&xit"},
    {"mnuEnt0", "", "&Entries"},
    {"mnuSalEnt1", "mnuEnt0", "Sales Entries"},
    {"mnuSO2", "mnuSalEnt1", "Sales Order"},
    {"mnuSOSch2", "mnuSalEnt1", "Sales Order Schedule"},
    {"mnuSI2", "mnuSalEnt1", "Sales Invoice Excise"},
    {"mnuSalLabour2", "mnuSalEnt1", "Sales Invoice &Labour Charges"},
    {"mnuSalExTrd2", "mnuSalEnt1", "Sales Invoice Excise Trading"},
    {"mnuSalCom2", "mnuSalEnt1", "Sales Invoice &Commercial"},
    {"mnuHundi2", "mnuSalEnt1", "&Hundi"},
    {"mnuQuot2", "mnuSalEnt1", "&Quotation"},
    {"mnuPrInvoice2", "mnuSalEnt1", "&Proforma Invoice"},
    {"l9l", "mnuEnt0", "-"},
    {"mnuPUREnt1", "mnuEnt0", "Purchase Entries"},
    {"mnuPO2", "mnuPUREnt1", "Purchase &Order"},
    {"mnuPOSch2", "mnuPUREnt1", "Purchase Order &Schedule"},
    {"mnuPurBill2", "mnuPUREnt1", "&Purchase Bill"},
    {"mnuPurExTrd2", "mnuPUREnt1", "Purchase &Excise Trading"},
    {"l10l", "mnuEnt0", "-"},
    {"mnuInv1", "mnuEnt0", "&Inventory"},
    {"mnuGDNSal2", "mnuInv1", "GDN - &Sales"},
    {"mnuGDNProc2", "mnuInv1", "GDN - &For Process"},
    {"mnuGDNPrRet2", "mnuInv1", "GDN - Pr&ocess Retrun"},
    {"mnuGDNRej2", "mnuInv1", "GDN - &Rejection"},
    {"l28l", "mnuInv1", "-"},
    {"mnuGRN1NonRet2", "mnuInv1", "GRN - &Non Returnable"},
    {"mnuGRNProc2", "mnuInv1", "GRN - For Pro&cess"},
    {"mnuGRNRet2", "mnuInv1", "GRN - &Process Return"},
    {"mnuGRNRej2", "mnuInv1", "GRN - Re&jection"},
    {"l24l", "mnuInv1", "-"},
    {"mnuIsuProd1", "mnuInv1", "&Issue To Production"},
    {"mnuIsuDept1", "mnuInv1", "Issue To Departments"},
    {"mnuRecProd1", "mnuInv1", "Recieve Fro&m Production"},
    {"mnuIsuProdBOM1", "mnuInv1", "Issue To Production - &BOM"},
    {"mnuRFPBOM1", "mnuInv1", "R&eceive From Production - BOM"},
    {"l8l", "mnuInv1", "-"},
    {"mnuExStk1", "mnuInv1", "E&xcess f stock"},
    {"mnuShrtStk1", "mnuInv1", "S&hortage of stock"},
    {"l5l", "mnuInv1", "-"},
    {"mnuOpStkStore1", "mnuInv1", "Opening Stock - S&tore"},
    {"mnuOpStkPrty1", "mnuInv1", "Opening Stock P&arty"},
    {"mnuOpStkVend2", "mnuInv1", "Opening Stock With &Vendor"},
    {"l11l", "mnuEnt0", "-"},
    {"mnuActEnt1", "mnuEnt0", "Accounts Entries"},
    {"mnuRctVchr2", "mnuActEnt1", "Receipt Voucher"},
    {"mnuPmtVchr2", "mnuActEnt1", "Payment Voucher"},
    {"mnuPayAdvVchr2", "mnuActEnt1", "&Payment Advice && Voucher"},
    {"mnuCsDepEnt2", "mnuActEnt1", "Cash Deposit In Bank"},
    {"mnuCsWithEnt2", "mnuActEnt1", "Cash Withdrawal From Bank"},
    {"mnuJV2", "mnuActEnt1", "Journal Voucher (JV)"},
    {"mnuDrNote2", "mnuActEnt1", "Debit Note"},
    {"mnuCrNote2", "mnuActEnt1", "Credit Note"},
    {"mnuOPBal2", "mnuActEnt1", "Opening Banance"},
    {"mnuRpt0", "", "&Reports"},
    {"mnuStkMnt1", "mnuRpt0", "Stock Movement Report"},
    {"mnuStkLdg1", "mnuRpt0", "Stock Ledger"},
    {"mnuActInfo1", "mnuRpt0", "Accounts Info"},
    {"mnuActLedg1", "mnuRpt0", "Accounts Ledger"},
    {"mnuTB1", "mnuRpt0", "Trial Balance "},
    {"mnuPendRpts1", "mnuRpt0", "Pending && Executed Reports"},
    {"mnuPendRpt2", "mnuPendRpts1", "&Pending Reports"},
    {"mnuPendDoc1", "mnuPendRpts1", "Pending &Document"},
    {"mnuExRpts2", "mnuPendRpts1", "&Executed/Adjusted Reports"},
    {"mnuExecDoc1", "mnuPendRpts1", "E&xecuted/Adjusted Document"},
    {"mnuDocAdj2", "mnuPendRpts1", "Document Adjustment Report"},
    {"mnuBillWRpts1", "mnuRpt0", "Bill Wise Adjustment Reports"},
    {"l3l", "mnuRpt0", "-"},
    {"mnuGDNRpts1", "mnuRpt0", "&Inventory Reports"},
    {"mnuMatReq1", "mnuGDNRpts1", "&Material Requirement Report"},
    {"mnuRptIsuDept1", "mnuGDNRpts1", "&Issue To Department"},
    {"mnuIsuDeptDt2", "mnuRptIsuDept1", "Date Wise"},
    {"mnuGDNRpt2", "mnuGDNRpts1", "GDN - &Sales"},
    {"mnu1DtWs3", "mnuGDNRpt2", "&Date Wise"},
    {"mnu1Prty3", "mnuGDNRpt2", "&Party Wise"},
    {"mnuPrtPrd3", "mnuGDNRpt2", "Par&ty Wise Product Wise"},
    {"mnu1PrdWise3", "mnuGDNRpt2", "P&roduct Wise"},
    {"mnu1Sum3", "mnuGDNRpt2", "&Summary"},
    {"mnuGDNProcRpt2", "mnuGDNRpts1", "GDN - &For Process"},
    {"mnu3DtWise3", "mnuGDNProcRpt2", "&Date Wise"},
    {"mnuPrtyWise3", "mnuGDNProcRpt2", "&Party Wise"},
    {"mnu3PrdWise3", "mnuGDNProcRpt2", "P&roduct Wise"},
    {"mnu3Sum3", "mnuGDNProcRpt2", "&Summary"},
    {"mnuGDNProcRet2", "mnuGDNRpts1", "GDN - Process &Return"},
    {"mnu41Dt3", "mnuGDNProcRet2", "&Date Wise"},
    {"mnu41Prt3", "mnuGDNProcRet2", "&Party Wise"},
    {"mnu41Prd3", "mnuGDNProcRet2", "P&roduct Wise"},
    {"mnu41Sum3", "mnuGDNProcRet2", "&Summary"},
    {"mnuGDNRejRpt2", "mnuGDNRpts1", "GDN - Re&jection"},
    {"mnu5DtWise3", "mnuGDNRejRpt2", "&Date Wise"},
    {"mnu5PrtyWise3", "mnuGDNRejRpt2", "&Party Wise"},
    {"mnu5PrdWise3", "mnuGDNRejRpt2", "P&roduct Wise"},
    {"mnu5Sum3", "mnuGDNRejRpt2", "&Summary"},
    {"mnuGRNNonRet2", "mnuGDNRpts1", "GRN - &Non Returnable"},
    {"mnuGRN1DtWise3", "mnuGRNNonRet2", "&Date Wise"},
    {"mnuGRN1PrtyWise3", "mnuGRNNonRet2", "&Party Wise"},
    {"mnuGRN1PrdWise3", "mnuGRNNonRet2", "P&roduct Wise"},
    {"mnuGRN1Sum3", "mnuGRNNonRet2", "&Summary"},
    {"mnuGRNPrc2", "mnuGDNRpts1", "GRN - For Process"},
    {"mnuGRNPrcDt3", "mnuGRNPrc2", "Date Wise"},
    {"mnuGRNPrcPrty3", "mnuGRNPrc2", "Party Wise"},
    {"mnuGRNPrcPrd3", "mnuGRNPrc2", "Product Wise"},
    {"mnuGRNPrcSum3", "mnuGRNPrc2", "Summary"},
    {"mnuGRN1Ret2", "mnuGDNRpts1", "GRN - &Process Return"},
    {"mnuGRN2DtWise3", "mnuGRN1Ret2", "&Date Wise"},
    {"mnuGRN2PrtWise3", "mnuGRN1Ret2", "&Party Wise"},
    {"mnuGRN2PrdWise3", "mnuGRN1Ret2", "P&roduct Wise"},
    {"mnuGRN2Sum3", "mnuGRN1Ret2", "&Summary"},
    {"mnuGRNRej1", "mnuGDNRpts1", "&GRN Rejection Reports"},
    {"mnuGRNRetGen3", "mnuGRNRej1", "&General Report"},
    {"mnuGRNRetPrty3", "mnuGRNRej1", "&Party Wise Report"},
    {"mnuGRNRetPrtPrd3", "mnuGRNRej1", "P&arty Wise Product Wise Report"},
    {"mnuGRNRetPrd3", "mnuGRNRej1", "P&roduct Wise Report"},
    {"mnuGRNRetPrdPrt3", "mnuGRNRej1", "Pr&oduct Wise Party Wise Report"},
    {"mnuGRNRetSum3", "mnuGRNRej1", "&Summary Report"},
    {"l13l", "mnuRpt0", "-"},
    {"mnuStkRpts1", "mnuRpt0", "S&tock Reports"},
    {"mnuStkMnt2", "mnuStkRpts1", "Stock &Movement"},
    {"mnuStkMntDt2", "mnuStkRpts1", "Stock Movement &Date Wise"},
    {"mnuBankStk2", "mnuStkRpts1", "&Bank Stock Statement"},
    {"mnuStkLegr2", "mnuStkRpts1", "Stock &Ledger"},
    {"mnuStkLedTree2", "mnuStkRpts1", "&Stock Ledger Tree"},
    {"mnuStkPos2", "mnuStkRpts1", "S&tock Position Report"},
    {"mnuPrtyStkLeg2", "mnuStkRpts1", "&Party Stock Ledger"},
    {"mnuMR1", "mnuStkRpts1", "Material &Reconciliation - Proc In"},
    {"mnuMRPrOut2", "mnuStkRpts1", "Material Reconciliatino - Proc Out"},
    {"mnuIP2", "mnuStkRpts1", "&Issue To Production"},
    {"mnuIPGEN3", "mnuIP2", "Issue To Production - &General"},
    {"mnuConsRptN3", "mnuIP2", "&Consumption Report "},
    {"mnuIPDt3", "mnuIP2", "Issue To Production - &Product Wise"},
    {"mnuIPSum3", "mnuIP2", "Issue To Production - &Summary"},
    {"mnuRP2", "mnuStkRpts1", "Re&ceive From Production"},
    {"mnuRPGen3", "mnuRP2", "Receive From Production - &General"},
    {"mnuRPPrd3", "mnuRP2", "Receive From Production - &Product Wise"},
    {"mnuRPSum3", "mnuRP2", "Receive From Production - &Summary"},
    {"mnuIsuPrdnBOM2", "mnuStkRpts1", "Iss&ue to Production - BOM"},
    {"mnuRctPrdnBOM2", "mnuStkRpts1", "Receipt From Production - B&OM"},
    {"mnuPdnRpts1", "mnuRpt0", "&Production Reports"},
    {"mnuPrdnRpt1", "mnuPdnRpts1", "&Production Report"},
    {"mnuPrdRptVrn1", "mnuPdnRpts1", "Production Report With &Variance"},
    {"l6l", "mnuRpt0", "-"},
    {"mnuSalRpts1", "mnuRpt0", "&Sales Reports"},
    {"mnuSR2", "mnuSalRpts1", "Sales Report"},
    {"mnuSalReg2", "mnuSalRpts1", "Sales &Register"},
    {"mnuSRDt2", "mnuSalRpts1", "Sales Report Date Wise"},
    {"mnuSRPrty2", "mnuSalRpts1", "Sales Report Party Wise"},
    {"mnuPrd2", "mnuSalRpts1", "Sales Report Product Wise"},
    {"mnuSalLab1", "mnuRpt0", "Sales &Labour Charges"},
    {"mnuSalLab2", "mnuSalLab1", "Sales Report"},
    {"mnuSalLabDT2", "mnuSalLab1", "Sales Date Wise"},
    {"mnuSalLabP2", "mnuSalLab1", "Sales Party Wise"},
    {"mnuSalLabPrty2", "mnuSalLab1", "Sales Product Wise"},
    {"mnuSORpts1", "mnuRpt0", "Sales Order Reports"},
    {"mnuSODt2", "mnuSORpts1", "Sales Order Date Wise"},
    {"mnuSOPrty2", "mnuSORpts1", "Sales Order Party Wise"},
    {"mnuSOPrd2", "mnuSORpts1", "Sales Orders Product Wise"},
    {"l15l", "mnuRpt0", "-"},
    {"mnuPURRpts1", "mnuRpt0", "Purchase Reports"},
    {"mnuDT2", "mnuPURRpts1", "Purchase Date Wise"},
    {"mnuPurPrty2", "mnuPURRpts1", "Purchase Party Wise"},
    {"mnuPurPrd2", "mnuPURRpts1", "Purchase Product Wise"},
    {"mnuPurSum2", "mnuPURRpts1", "Purchase Summary"},
    {"mnuP0Rpts1", "mnuRpt0", "Purchase Order Reports"},
    {"mnuPODT2", "mnuP0Rpts1", "Purchase Order Date Wise"},
    {"mnuPOPrty2", "mnuP0Rpts1", "Purhcase Order Party Wise"},
    {"mniuPOPrd2", "mnuP0Rpts1", "Purchase Order Product Wise"},
    {"l17l", "mnuRpt0", "-"},
    {"mnuActRpts1", "mnuRpt0", "Accounts Reports"},
    {"mnuActLedg2", "mnuActRpts1", "Accounts Ledger"},
    {"mnuCashBk2", "mnuActRpts1", "Cash Book"},
    {"mnuBnkBk2", "mnuActRpts1", "Bank Book"},
    {"mnuDayBk2", "mnuActRpts1", "Day Book"},
    {"mnuDayBkInd2", "mnuActRpts1", "Day Book Indian Traditional"},
    {"mnuOSTDr2", "mnuActRpts1", "Outstanding List Debitors"},
    {"mnuOSTCr2", "mnuActRpts1", "Outstanding List Creditors"},
    {"mnuSch2", "mnuActRpts1", "Schedules"},
    {"mnuTB2", "mnuActRpts1", "Trial Balance"},
    {"mnuPNL2", "mnuActRpts1", "Profit & Loss Account"},
    {"mnuBS2", "mnuActRpts1", "Balance Sheet"},
    {"mnuRemLet2", "mnuActRpts1", "Reminder Letter"},
    {"mnuRctReg2", "mnuActRpts1", "Receipt Register"},
    {"mnuPmtReg2", "mnuActRpts1", "Payment Register"},
    {"mnuCsDep2", "mnuActRpts1", "Cash Deposit Register"},
    {"mnuCsWith2", "mnuActRpts1", "Cash Withdrawal Register"},
    {"mnuJVReg2", "mnuActRpts1", "JV Register"},
    {"mnuDBReg2", "mnuActRpts1", "Debit Note Register"},
    {"mnuCRReg2", "mnuActRpts1", "Credit Note Register"},
    {"mnuOPReg2", "mnuActRpts1", "Opening Balance Register"},
    {"mnuExRpts1", "mnuRpt0", "&Excise Reports"},
    {"mnuTaxRpts1", "mnuRpt0", "Tax Reports"},
    {"mnuTAXSALPrd2", "mnuTaxRpts1", "Tax Register Sales - Product Wise"},
    {"mnuTaxSalBill2", "mnuTaxRpts1", "Tax Register Sales - Bill Wise"},
    {"mnuTaxPurPrd2", "mnuTaxRpts1", "Tax Register Purchase - Product wise"},
    {"mnuTaxPurBill2", "mnuTaxRpts1", "Tax Register Purcahse - Bill Wise"},
    {"mnuBWRpts2", "mnuRpt0", "Bill Wise Adjustments Reports"},
    {"mnuUnAd2", "mnuBWRpts2", "Unadjusted Bills"},
    {"mnuUnadGrp2", "mnuBWRpts2", "Unadjusted Bills Group Wise"},
    {"mnuUnAdAg2", "mnuBWRpts2", "Ageing Report of Unadjusted Bills"},
    {"mnuMISStk0", "", "M.&I.S."},
    {"mnuNonMov2", "mnuMISStk0", "&Non Moving Items"},
    {"mnuFstMov2", "mnuMISStk0", "&Fast Moving Items"},
    {"mnuSlowMov2", "mnuMISStk0", "&Slow Moving Items"},
    {"mnuStkVal2", "mnuMISStk0", "Stock &Valuation Report"},
    {"mnuWind", "", "&Window"},
    {"mnuAdm0", "", "A&dministration"},
    {"mnuMst1", "mnuAdm0", "&Masters"},
    {"mnuPrdMst2", "mnuMst1", "&Product Master"},
    {"mnuPrdPrtMst2", "mnuMst1", "Products Parts Master"},
    {"mnuPrdPrtCap2", "mnuMst1", "Products Parts Captions"},
    {"mnuPrdExt2", "mnuMst1", "Products Extra Fields Master"},
    {"mnuActMst2", "mnuMst1", "&Accounts Master"},
    {"mnuActGrpMst2", "mnuMst1", "Account Group Master"},
    {"mnuTermMst2", "mnuMst1", "&Quotation Terms Master"},
    {"mnuUNitMst2", "mnuMst1", "Unit Of Measurement Master"},
    {"mnuPackMst2", "mnuMst1", "Packing Method Master"},
    {"mnuBOM2", "mnuMst1", "Bill Of Material (BOM)"},
    {"mnuLink2", "mnuMst1", "Material Link Defintion"},
    {"l18l", "mnuAdm0", "-"},
    {"mnuSet1", "mnuAdm0", "&Settings && Definitions"},
    {"mnuPref2", "mnuSet1", "&Preferences"},
    {"mnuEntFrmSet2", "mnuSet1", "&Entry Form Setting"},
    {"mnuEntFormCust2", "mnuSet1", "Entry Form Customisation"},
    {"mnuDocSet2", "mnuSet1", "Document Setting"},
    {"mnuDocPrnFrmtDef1", "mnuSet1", "&Document Print Format Definition"},
    {"mnuMrgnSet2", "mnuSet1", "Margin Setting For Bill Formats"},
    {"mnuActPost2", "mnuSet1", "&Accounts Posting Setting"},
    {"mnuGDNSet2", "mnuSet1", "&GDN Series Settings"},
    {"mnuWTSet1", "mnuSet1", "Setting for &WT Averate Rate"},
    {"l19l", "mnuAdm0", "-"},
    {"mnuSec1", "mnuAdm0", "Sec&urity"},
    {"l20l", "mnuAdm0", "-"},
    {"mnuComp1", "mnuAdm0", "&Companies && Financial Years"},
    {"mnuCompEdit2", "mnuComp1", "&Edit Company Information"},
    {"mnuCompAdd2", "mnuComp1", "&Add New Company"},
    {"mnuGenYr2", "mnuComp1", "&Generate Financial Year"},
    {"mnuUPBal2", "mnuComp1", "&Update Balances To Next Year"},
    {"mnuCompRem2", "mnuComp1", "&Remove Company Or Year"},
    {"l22l", "mnuAdm0", "-"},
    {"mnuDatMng1", "mnuAdm0", "&Data Management"},
    {"mnuUtil0", "", "&Utilities"},
    {"mnuBackup1", "mnuUtil0", "&Backup Data"},
    {"mnuRestore1", "mnuUtil0", "&Restore Data"},
    {"mnuAbout", "", "&About"},
};

}  // namespace

// Compares both lists at the same index, so order is tested along with content. If mnuSO2 and
// mnuSOSch2 changed places in the tree, both rows would fail although the set of items is the
// same.
TEST(MenuTree, HoldsEveryItemInMenuOrderWithItsCaption) {
    const auto& tree = MenuTree();
    // Fatal because the loop uses one index for both lists: with a tree longer than kMenus, going
    // on would read past the end of kMenus. An item added to the tree alone stops the test here,
    // before a row is compared.
    ASSERT_EQ(tree.size(), kMenus.size());
    for (size_t i = 0; i < tree.size(); ++i) {
        // Adds the expected name to a failure, as the compared values alone may not tell which
        // item is meant. The trace lasts for one pass of the loop, so it names the row being
        // compared.
        SCOPED_TRACE(std::string(kMenus[i].name));
        EXPECT_EQ(tree[i].name, kMenus[i].name);
        // A wrong parent is caught here even when name and caption are right. Captions could not
        // show it, since "Date Wise" stands under both mnuRptIsuDept1 and mnuGRNPrc2.
        EXPECT_EQ(tree[i].under, kMenus[i].under);
        // The raw caption is compared, marks and blanks included: "&Main  " ends in two blanks and
        // "Trial Balance " in one, and trimming either in the table fails here.
        EXPECT_EQ(tree[i].caption, kMenus[i].caption);
    }
}

// Totals over the whole table, to be kept in step with kMenus. One more separator makes the size
// 250 and the separators 19, and an added item under rights control raises the size and the
// rights. With 219 of 249 entries under rights control, 30 are outside it.
TEST(MenuTree, RightsSeparatorsAndShortcuts) {
    int rights = 0, separators = 0;
    std::vector<std::string> shortcuts;
    for (const MenuEntry& e : MenuTree()) {
        // The yes or no adds as 1 or 0. The function gets the name and no other field, so renaming
        // an item can change this total even when its place and caption stay.
        rights += IsRightsControlled(e.name);
        if (e.caption == "-") {
            ++separators;
            // Separators are recognised by their caption, and their names must end in 'l', as l1l,
            // l28l and l20ll do. The check goes one way: a captioned item with such a name would
            // pass.
            EXPECT_EQ(e.name.back(), 'l') << e.name;
        }
        // Joins name and shortcut with a blank, in tree order, so that one comparison below covers
        // which items have a shortcut, which keys they use and that there are no others. mnuExit
        // gives "mnuExit Ctrl+Q".
        if (!e.shortcut.empty()) shortcuts.push_back(std::string(e.name) + " " + std::string(e.shortcut));
    }
    // The literal is unsigned because size() is, which avoids a comparison of mixed signs; the two
    // counters are plain ints.
    EXPECT_EQ(MenuTree().size(), 249u);
    EXPECT_EQ(rights, 219);
    EXPECT_EQ(separators, 18);
    EXPECT_EQ(shortcuts, (std::vector<std::string>{"mnuLogIn Ctrl+I", "mnuLogOut Ctrl+O", "mnuExit Ctrl+Q"}));
}

// Access keys have to differ within one menu, not across the program: S marks "&Select Company"
// under mnuMain0 and "&Sales Reports" under mnuRpt0 without a clash. The menus on the bar share
// the empty parent and so form a group of their own, where "&About" takes the A and
// "A&dministration" the d.
TEST(MenuTree, EachMenuGivesEveryAccessKeyOnce) {
    // Leads from the parent's name to an access key and on to the caption that took the key first.
    // The caption is kept so that a clash can name both items.
    std::map<std::string_view, std::map<char, std::string_view>> keys;
    for (const MenuEntry& e : MenuTree()) {
        const char key = ui::AccessKeyOf(std::string(e.caption));
        // 0 stands for a caption without a mark. Without this skip, "Sales Order" and "Sales Order
        // Schedule" in the same menu would both enter 0 and be reported as a clash.
        if (key == 0) continue;
        // The inner map is made on the first use of a parent. emplace leaves an existing entry
        // alone, so for a key already taken added is false and at points to the earlier caption,
        // which the message prints beside the new one. The check is not fatal, so one run lists
        // the clashes of all menus.
        const auto [at, added] = keys[e.under].emplace(key, e.caption);
        EXPECT_TRUE(added) << "'" << key << "' in " << e.under << ": " << at->second << " and " << e.caption;
    }
    // The visible text stays as it was: only the marks moved.
    EXPECT_EQ(ui::DisplayCaption("Recieve Fro&m Production"), "Recieve From Production");
}

// A single ampersand marks the character after it, and a doubled one stands for one shown
// ampersand. The one in "Profit & Loss Account", the caption of mnuPNL2, has a blank behind it and
// so counts as text. The table holds both spellings, this one and the doubled one of "&Settings &&
// Definitions", and both have to reach the screen as one ampersand.
TEST(MenuTree, AnAmpersandBetweenBlanksShowsAsOneAndMarksNothing) {
    const std::string pnl = "Profit & Loss Account";
    EXPECT_EQ(ui::DisplayCaption(pnl), "Profit & Loss Account");
    // The blank after the ampersand is not taken for a key. The test for clashing keys relies on
    // this: a blank returned here would be entered as an access key of mnuActRpts1.
    EXPECT_EQ(ui::AccessKeyOf(pnl), 0);
    EXPECT_EQ(ui::ToolkitCaption(pnl), "Profit && Loss Account");
    // Access marks and doubled ampersands go to the toolkit as they are.
    EXPECT_EQ(ui::ToolkitCaption("&Settings && Definitions"), "&Settings && Definitions");
    // Both uses in one caption: the ampersand before the S is a mark and vanishes, while the pair
    // shrinks to one. Dropping all ampersands would lose the word between the two names, and
    // shrinking pairs alone would leave "&Settings".
    EXPECT_EQ(ui::DisplayCaption("&Settings && Definitions"), "Settings & Definitions");
    // An ampersand at the very end has nothing behind it to mark, so it is doubled like one before
    // a blank. A look at the next character has to allow for the end of the string here.
    EXPECT_EQ(ui::ToolkitCaption("Tea &"), "Tea &&");
}

// A path is the chain of parents turned round: mnuEntFrmSet2 is under mnuSet1, which is under
// mnuAdm0, and the captions are joined from mnuAdm0 down without their marks. This first path is
// also quoted in the message MenuTest.cpp expects when no entry form is chosen, so a new caption
// on this way touches both tests.
TEST(MenuTree, PathsNameTheMenusFromTheBarDown) {
    EXPECT_EQ(MenuPath("mnuEntFrmSet2"), "Administration\\Settings & Definitions\\Entry Form Setting");
    // The test starts no main window, so the path has to come from the table and not from a live
    // menu. The doubled backslash in the literal is one backslash in the text.
    EXPECT_EQ(MenuPath("mnuDocPrnFrmtDef1"),
              "Administration\\Settings & Definitions\\Document Print Format Definition");
    // "&Main  " loses its mark and also its two trailing blanks, which would otherwise end up
    // inside longer paths, in front of the backslash.
    EXPECT_EQ(MenuPath("mnuMain0"), "Main");
    // A name that is not in the table gives an empty string rather than an error.
    EXPECT_EQ(MenuPath("mnuNone"), "");
}
