#pragma once
#include <gtest/gtest.h>

#include "data/DeliveredFiles.h"
#include "platform/db/Connection.h"
#include "tests/support/TempFolder.h"

// Fresh delivered files, with connections on the master, year and settings
// templates and the definitions database.
class CompanyFiles : public ::testing::Test {
protected:
    void SetUp() override {
        data::EnsureDeliveredFiles(folder.path());
        cnMst.Open(folder / "ZQDATM1.MDB");
        cnTrn.Open(folder / "ZQDATF.MDB");
        cnSet.Open(folder / "ZQDATS.MDB");
        cnDatSet.Open(folder / "ZQDATSet1.mdb");
    }

    testing_support::TempFolder folder;
    db::Connection cnMst, cnTrn, cnSet, cnDatSet;
};
