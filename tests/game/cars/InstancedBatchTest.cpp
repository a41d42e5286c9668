// A batch's writer is counted by the batch it came from; handed back to another (two colours'
// writers crossed in a view) it is refused, not read as a count off a foreign array.
#include "game/cars/InstancedBatch.h"

#include "platform/render/RenderTypes.h"
#include "platform/scene/SceneObject.h"
#include "support/EngineTest.h"

#include <gtest/gtest.h>
#include <stdexcept>

namespace wf::test {
namespace {

class InstancedBatchTest : public EngineTest {};

TEST_F(InstancedBatchTest, AWriterIsCountedByItsOwnBatchAndRefusedByAnother) {
    SceneObject& parent = Make("Batches");
    InstancedBatch first;
    InstancedBatch second;
    first.Create(parent, "First", Material{}, 0.0f, 4);
    second.Create(parent, "Second", Material{}, 0.0f, 4);
    first.Clear();
    second.Clear();
    InstancedBatch::Writer toFirst = first.Write();
    InstancedBatch::Writer toSecond = second.Write();
    ASSERT_NE(first.Append(toFirst), nullptr);
    ASSERT_NE(first.Append(toFirst), nullptr);
    ASSERT_NE(second.Append(toSecond), nullptr);
    EXPECT_THROW(first.Finish(toSecond), std::invalid_argument);
    first.Finish(toFirst);
    second.Finish(toSecond);
    EXPECT_EQ(first.Count(), 2u);
    EXPECT_EQ(second.Count(), 1u);
}

} // namespace
} // namespace wf::test
