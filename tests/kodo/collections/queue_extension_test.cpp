/*
 * Checks that appending one queue to another moves the elements over in order and empties the
 * source, while appending a queue to itself changes nothing in its size.
 */
#include "kodo/collections/queue_extension.h"

#include <gtest/gtest.h>

#include <deque>
#include <string>

namespace {

using KodoExtension::QueueExtension;

TEST(QueueExtension, AddRangeMovesEveryElementInOrder) {
  std::deque<std::string> queue{"a"};
  std::deque<std::string> more{"b", "c"};
  QueueExtension::AddRange(queue, more);
  EXPECT_EQ(queue, (std::deque<std::string>{"a", "b", "c"}));
  EXPECT_TRUE(more.empty());

  QueueExtension::AddRange(queue, queue);  // would never end if taken literally
  EXPECT_EQ(queue.size(), 3u);
}

}  // namespace
