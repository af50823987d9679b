#pragma once
// A data folder of its own for each test, removed after, with the database opened in it.
#include <gtest/gtest.h>

#include <optional>

#include "store/Database.h"
#include "system/TempFolder.h"

class StoreTest : public ::testing::Test {
protected:
    std::optional<TTempFolder> Folder = TTempFolder::Make("store-test");
    std::optional<TDatabase> Db;

    void SetUp() override
    {
        ASSERT_TRUE(Folder);
        Db.emplace(TDatabase::Open(Dir()));
    }

    const std::string& Dir() const { return Folder->Path(); }

    std::int64_t QueryInt(const std::string& sql)
    {
        TStatement s = Db->Prepare(sql);
        EXPECT_TRUE(s.Step()) << sql;
        return s.Int(0);
    }
};
