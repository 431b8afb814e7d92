// The document frame's presets: what each makes a window of the open company do.
#include "document/core/DocFrame.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "platform/ui/Ui.h"
#include "tests/support/TestCompany.h"

using namespace ui;

namespace {

const std::string kNewQuestion = "Do you want to add new probe?";
const std::string kOffer = "There is no party with this name.\n Do you want to add new one?";

// The least window a frame stands on: a number row with its series buttons, a
// box the document shown puts the focus on, a party by code and name, and Save.
class frmProbe : public DocFrame {
public:
    KV_CONTROL(TextBox, TxtDocPrefix);
    KV_CONTROL(TextBox, txtDocNo);
    KV_CONTROL(CommandButton, cmdUp, ">");
    KV_CONTROL(CommandButton, cmdDown, "<");
    KV_CONTROL(TextBox, txtRmk);
    KV_CONTROL(TextBox, TxtParty);
    KV_CONTROL(ComboBox, CboParty);
    KV_CONTROL(CommandButton, cmdSave, "&Save");

    frmProbe()
        : DocFrame("frmProbe", {.read =
                                    [] {
                                        return std::vector<series::SeriesRow>{{11, 1}, {12, 2}};
                                    },
                                .numberShown = [this] { return txtDocNo.Text(); },
                                .show = [this](long key) { ShowKey(key); }}) {
        txtRmk.SetCausesValidation(false);
    }

    void Arm(NumberRowPreset numbers, PartyPreset party) {
        SetNumberRow(TxtDocPrefix, txtDocNo,
                     {.preset = numbers,
                      .newQuestion = kNewQuestion,
                      .findFailure = {.code = "(Find) "},
                      .up = &cmdUp,
                      .down = &cmdDown});
        // A number with a fraction reaches the row, to show what a new document keeps of it.
        txtDocNo.KeyPress = [](int&) {};
        party_ = {.code = &TxtParty, .name = &CboParty, .preset = party};
        TxtParty.Validate = [this](bool& Cancel) { Cancel = !PartyByCode(party_); };
        CboParty.Validate = [this](bool& Cancel) { Cancel = !PartyByName(party_); };
    }

    bool failLookup = false;
    long shownKey = 0;

protected:
    long FindNumber(std::string_view, long) const override {
        if (failLookup) throw std::runtime_error("the file is gone");
        return 0;
    }

private:
    void ShowKey(long key) {
        shownKey = key;
        txtRmk.SetFocus();
    }
    PartyBoxes party_;
};

// The account master as a party's offer reaches it by name; the test adds the account itself.
class AccountMaster : public Form {
public:
    KV_CONTROL(TextBox, txtActName);
    KV_CONTROL(ComboBox, cmbGrp);
    KV_CONTROL(CommandButton, CmdNew);
    AccountMaster() : Form("frmActMst") {}
};

class DocFramePresets : public ::testing::Test {
protected:
    testing_support::TestCompany co{testing_support::TestCompany::LoggedIn,
                                    [] { Register<AccountMaster>(); }};
    testing_support::FormDriver& user = co.user;

    std::shared_ptr<frmProbe> Open(NumberRowPreset numbers, PartyPreset party = PartyPreset::Offering()) {
        auto f = New<frmProbe>();
        user.show(*f);
        f->Arm(numbers, party);
        return f;
    }
    // The box's text replaced by typing, and the box left with Tab.
    void Leave(EditBase& box, const std::string& text) {
        user.focus(box);
        box.SetSelStart(0);
        box.SetSelLength(static_cast<int>(box.Text().size()));
        if (text.empty())
            user.press(vbKeyDelete);
        else
            user.keys(text);
        user.press(vbKeyTab);
    }
    void Close(Form& f) {
        f.Unload();
        GetForm("frmActMst").Unload();
    }
};

// The item of the list showing that text, or -1.
int ItemOf(const ComboBox& list, const std::string& text) {
    for (int i = 0; i < list.ListCount(); ++i)
        if (list.List(i) == text) return i;
    return -1;
}

TEST_F(DocFramePresets, NumberRow) {
    enum Failure { GoesOn, Holds, Raises };
    struct Case {
        const char* name;
        NumberRowPreset preset;
        bool asks;             // a number not found is asked about before a new document starts
        std::string kept;      // what the new document keeps of "7.5"
        bool prefixRefocused;  // after PageUp the prefix has the focus back
        Failure failure;  // a failed lookup: its box, the focus going on or held; or no box, the error thrown
    };
    const std::vector<Case> cases = {
        {"plain", NumberRowPreset::Plain(), true, "7.5", true, GoesOn},
        {"unasked", NumberRowPreset::Unasked(), false, "7.5", true, GoesOn},
        {"rounded number", NumberRowPreset::RoundedNumber(), true, "8", true, GoesOn},
        {"order", NumberRowPreset::Order(), true, "7", true, GoesOn},
        {"bill", NumberRowPreset::Bill(), true, "7.5", false, Holds},
        {"trading bill", NumberRowPreset::TradingBill(), true, "7", false, Holds},
        {"raising", NumberRowPreset::Raising(), true, "7.5", false, Raises},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto f = Open(c.preset);
        if (c.asks) co.expectMsg(kNewQuestion, vbYes);
        Leave(f->txtDocNo, "7.5");
        EXPECT_EQ(f->CurrentState(), document::DocState::Adding);
        EXPECT_EQ(f->txtDocNo.Text(), c.kept);

        user.focus(f->TxtDocPrefix);
        user.press(vbKeyPageUp);
        EXPECT_EQ(f->shownKey, 11);
        EXPECT_EQ(ActiveControl(), c.prefixRefocused ? static_cast<Control*>(&f->TxtDocPrefix) : &f->txtRmk);

        f->failLookup = true;
        if (c.failure == Raises) {
            f->txtDocNo.SetText("9");
            bool cancel = false;
            EXPECT_THROW(f->txtDocNo.Validate(cancel), std::runtime_error);
        } else {
            co.expectMsg("(Find) the file is gone 5 Kestravon");
            Leave(f->txtDocNo, "9");
            EXPECT_EQ(ActiveControl() == &f->txtDocNo, c.failure == Holds);
        }
        Close(*f);
    }
}

TEST_F(DocFramePresets, Party) {
    struct Listed {
        std::string text;
        bool withKey;
    };
    struct Case {
        const char* name;
        PartyPreset preset;
        bool offers;                   // a name not known is offered as a new party
        bool noEmptiesCode;            // No to the offer empties the code box
        std::optional<Listed> listed;  // the party added, once found, goes into the name list
        bool listedAfterEmptying;      // also when its name was emptied in between
    };
    const std::vector<Case> cases = {
        {"offering", PartyPreset::Offering(), true, false, Listed{" NEW BUYER A ", true}, false},
        {"no offer", PartyPreset::NoOffer(), false, false, std::nullopt, false},
        {"listed trimmed", PartyPreset::ListedTrimmed(), true, false, Listed{"NEW BUYER C", true}, false},
        {"order", PartyPreset::Order(), true, false, Listed{"NEW BUYER D", false}, false},
        {"trading bill", PartyPreset::TradingBill(), true, false, Listed{" NEW BUYER E ", false}, true},
        {"quotation", PartyPreset::Quotation(), true, true, std::nullopt, false},
    };
    char tag = 'A';
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case adds parties of its own names.
        const std::string first = std::string(" New Buyer ") + tag + " ";
        const std::string firstListed = std::string("NEW BUYER ") + tag;
        const std::string second = std::string("LATE BUYER ") + tag;
        ++tag;
        auto f = Open(NumberRowPreset::Plain(), c.preset);

        f->TxtParty.SetText("ZZ");
        if (c.offers) co.expectMsg(kOffer, vbNo);
        Leave(f->CboParty, first);
        EXPECT_EQ(f->TxtParty.Text(), c.noEmptiesCode ? "" : "ZZ");
        if (!c.offers) {
            EXPECT_EQ(ActiveControl(), &f->cmdSave);
            Close(*f);
            continue;
        }

        co.expectMsg(kOffer, vbYes);
        Leave(f->CboParty, first);
        EXPECT_EQ(Get<AccountMaster>("frmActMst").txtActName.Text(), " " + firstListed + " ");
        const long key = co.addAccount(firstListed, 4);
        Leave(f->CboParty, first);
        EXPECT_EQ(f->TxtParty.Tag(), std::to_string(key));
        const int item = c.listed ? ItemOf(f->CboParty, c.listed->text) : -1;
        if (c.listed) {
            ASSERT_GE(item, 0);
            EXPECT_EQ(f->CboParty.ItemData(item), c.listed->withKey ? key : 0);
        } else {
            EXPECT_EQ(ItemOf(f->CboParty, " " + firstListed + " "), -1);
            EXPECT_EQ(ItemOf(f->CboParty, firstListed), -1);
        }

        co.expectMsg(kOffer, vbYes);
        Leave(f->CboParty, second);
        co.addAccount(second, 4);
        Leave(f->CboParty, "");
        Leave(f->CboParty, second);
        EXPECT_EQ(ItemOf(f->CboParty, second) >= 0, c.listedAfterEmptying);
        Close(*f);
    }
}

}  // namespace
