#pragma once
// The options of one document kind (DocSet) and the link steps that the sales
// bill and the purchase invoice take (LinkStepSN): building the stored strings,
// reading them back as the document settings window shows them, and saving.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/db/Connection.h"

// The document kinds the settings offer, in the order of the list.
struct SettingsDocument {
    const char* name;
    int docId;
};
const std::vector<SettingsDocument>& SettingsDocuments();

inline constexpr int kPurchaseOrderDoc = 2;
inline constexpr int kGrnProcessReturnDoc = 126;
inline constexpr int kGdnForProcessDoc = 130;
inline constexpr int kSalesInvoiceDoc = 161;
inline constexpr int kSalesBillDoc = 165;
inline constexpr int kPurchaseVoucherDoc = 170;

struct DocSettings {
    bool rateAmountColumns = false;
    std::optional<char> bom;         // '1' required, '0' not required, '2' return from the BOM
    std::optional<char> pendingQty;  // '0' first, '1' second quantity
    bool exciseManual = false;
    bool exciseCompulsory = false;
    bool exciseRequired = false;
    bool grnNoDate = false, lrNoDate = false, orderNoDate = false, jobColour = false, destination = false,
         vehicle = false, transport = false;
    bool taxConfirmation = false;
    bool noConsignee = false;
    bool addedColumn = false;
    int addedFormula = 0;  // 1 % of quantity, 2 % of quantity x rate, 3 quantity x rate; 0 none
    std::string addedCaption;
    bool exciseRounded = false;
    std::string taxDecimals;  // as typed
    bool noDocumentNumber = false;
    bool addedInExcise = false;
    bool addedInTax = false;
    bool exciseOnMrp = false;
    std::string mrpPercent;  // as typed
    std::string jobText1, jobText2;
    std::string linkSteps;  // as typed
};

// Set1, Set2 and Set8 as stored. Set1 is built from nothing, 50 characters.
std::string BuildDocSet1(const DocSettings& s);
std::string BuildDocSet2(std::string_view mrpPercent);
std::string BuildDocSet8(std::string_view text1, std::string_view text2);

// The settings as the window shows a document's stored row over what it
// showed before: a position whose character is one of its values sets its
// option, any other leaves it, and a few positions are always taken.
void ApplyDocSet1(std::string_view set1, int docId, DocSettings& s);
// The MRP percentage as shown: the number the first five characters hold.
std::string MrpPercentShown(std::string_view set2);

// The link-step rows a document's box writes: the sales invoice those of the
// sales invoice and the sales bill, the purchase voucher the purchase invoice's.
std::vector<int> LinkStepRows(int docId);

// Reads the document's row into the settings as Show does; the link steps of
// the document's own row when it writes any.
void LoadDocSettings(const db::Connection& cnSet, int newId, int docId, DocSettings& s);

// Writes the document's row, and its link-step rows when the box is shown,
// in one transaction. Throws db::Error; nothing is then written.
void SaveDocSettings(db::Connection& cnSet, int newId, int locId, int docId, const DocSettings& s,
                     bool linkStepsShown);
