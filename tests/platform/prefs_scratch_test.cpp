// The scratch store: the SQLite store without a file, for runs that are
// thrown away.

#include "platform/prefs/SqlitePreferenceStore.h"

#include <gtest/gtest.h>

using namespace tv;

TEST(ScratchStore, KeepsWritesInMemoryThroughFlushesAndClears) {
    auto opened = SqlitePreferenceStore::openScratch();
    ASSERT_TRUE(opened.store) << opened.error;
    SqlitePreferenceStore& store = *opened.store;
    EXPECT_TRUE(store.path().empty()) << "no file behind it";
    store.setInt("Lvl", 4);
    store.setFloat("Volume", 0.5f);
    store.setString("Name", "You");
    EXPECT_TRUE(store.flush()) << store.lastError();
    EXPECT_EQ(store.getInt("Lvl"), 4);
    EXPECT_FLOAT_EQ(store.getFloat("Volume"), 0.5f);
    EXPECT_EQ(store.getString("Name"), "You");
    EXPECT_EQ(store.entries().size(), 3u);
    store.deleteAll();
    store.setInt("Lvl", 5);
    EXPECT_TRUE(store.flush()) << store.lastError();
    EXPECT_EQ(store.entries().size(), 1u);
    EXPECT_EQ(store.getInt("Lvl"), 5);

    // Each scratch store is its own.
    auto other = SqlitePreferenceStore::openScratch();
    ASSERT_TRUE(other.store);
    EXPECT_FALSE(other.store->hasKey("Lvl"));
}
