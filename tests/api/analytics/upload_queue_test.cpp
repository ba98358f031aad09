/*
 * Checks that a queue bounded at three drops its oldest entries, and that building a batch as a
 * JSON array removes nothing until PopFront.
 */
#include "api/analytics/upload_queue.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using API::LogEvent::UploadQueue;

TEST(UploadQueueTest, BeyondCapacityTheOldestGoAndBatchesTakeTheFront) {
  UploadQueue q(3);
  EXPECT_EQ(q.BatchBody(20), "[]");
  std::size_t dropped = 0;
  for (int i = 0; i < 5; ++i) dropped += q.Push("{\"n\":" + std::to_string(i) + "}");
  EXPECT_EQ(dropped, 2u);
  ASSERT_EQ(q.size(), 3u);

  EXPECT_EQ(q.BatchBody(2), "[{\"n\":2},{\"n\":3}]");
  EXPECT_EQ(q.BatchBody(20), "[{\"n\":2},{\"n\":3},{\"n\":4}]");
  q.PopFront(2);
  EXPECT_EQ(q.BatchBody(20), "[{\"n\":4}]");
  // Asking for more than the one entry left just empties the queue.
  q.PopFront(5);
  EXPECT_TRUE(q.empty());
}

}  // namespace
