#include "model/internal/stored_results.h"

#include <gtest/gtest.h>

namespace vestrel {
namespace {

using Record = StoredResults::Record;

// A 20 x 20 lattice whose record at (x, y) depends on `rings` rings and is
// stored as of now.
StoredResults StoreAt(int x, int y, int rings, bool bounded) {
  StoredResults results;
  results.Shape(20, 20, bounded);
  Record& record = results.At(x, y);
  record.rings = rings;
  results.Stamp(record);
  return results;
}

TEST(StoredResults, ARecordHoldsUntilACellWithinItsRingsChanges) {
  StoredResults results = StoreAt(10, 10, 3, true);
  const Record& record = results.At(10, 10);
  EXPECT_TRUE(results.Fresh(record));
  results.Changed(14, 10);  // distance 4
  results.Changed(12, 12);
  EXPECT_FALSE(results.Fresh(record));
  EXPECT_TRUE(results.Unchanged(record, 10, 10, StoredResults::kLogSize));
  results.Changed(8, 11);  // distance 3
  EXPECT_FALSE(results.Unchanged(record, 10, 10, StoredResults::kLogSize));
}

TEST(StoredResults, OnATorusDistancesWrapAcrossTheEdges) {
  for (const bool bounded : {false, true}) {
    StoredResults results = StoreAt(1, 1, 2, bounded);
    results.Changed(20, 20);  // distance 2 across both edges, 38 inside
    EXPECT_EQ(results.Unchanged(results.At(1, 1), 1, 1, StoredResults::kLogSize), bounded) << "bounded " << bounded;
  }
}

TEST(StoredResults, ARecordOlderThanTheChangesCheckedCountsAsChanged) {
  StoredResults results = StoreAt(10, 10, 1, true);
  Record& record = results.At(10, 10);
  for (int n = 1; n <= 8; ++n) results.Changed(1, 1);  // far away
  EXPECT_TRUE(results.Unchanged(record, 10, 10, 8));
  results.Changed(1, 1);
  EXPECT_FALSE(results.Unchanged(record, 10, 10, 8));
  EXPECT_TRUE(results.Unchanged(record, 10, 10, StoredResults::kLogSize));
  // Past the log, whose oldest entries are overwritten, whatever is asked.
  for (int n = 10; n <= StoredResults::kLogSize + 1; ++n) results.Changed(1, 1);
  EXPECT_FALSE(results.Unchanged(record, 10, 10, 1000));
  // Stamped again, it is checked from then on.
  results.Stamp(record);
  results.Changed(20, 20);
  EXPECT_TRUE(results.Unchanged(record, 10, 10, 8));
}

TEST(StoredResults, NewAndDroppedRecordsAreStale) {
  StoredResults results;
  results.Shape(20, 20, false);
  EXPECT_FALSE(results.Unchanged(results.At(5, 5), 5, 5, StoredResults::kLogSize));
  Record& record = results.At(5, 5);
  results.Stamp(record);
  EXPECT_TRUE(results.Fresh(record));
  results.Drop();  // with no change since
  EXPECT_FALSE(results.Fresh(record));
  EXPECT_FALSE(results.Unchanged(record, 5, 5, StoredResults::kLogSize));
  results.Stamp(record);
  results.Shape(20, 20, false);  // the same room, kept but stale
  EXPECT_FALSE(results.Unchanged(results.At(5, 5), 5, 5, StoredResults::kLogSize));
}

}  // namespace
}  // namespace vestrel
