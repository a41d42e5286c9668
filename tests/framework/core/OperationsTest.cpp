/*
 * Runs operations by type through the static Operations::Run and checks what reaches them. The
 * fixture puts two operations and the Operations behaviour on one object, while a third operation
 * type is never added, to provoke the not-registered log. Results are read from the counters the
 * operations keep, directly after each call and without stepping a frame.
 */
#include "framework/core/Operations.h"

#include "platform/scene/SceneObject.h"
#include "support/EngineTest.h"

namespace wf::test {
namespace {

struct Args {
    int Value = 0;
};

class TypedOp : public OperationBase<Args> {
public:
    std::vector<int> Runs;
    AsyncTask<> Run(Args args) override {
        Runs.push_back(args.Value);
        co_return;
    }
    using OperationBase<Args>::Run;
};

class PlainOp : public OperationBase<> {
public:
    int Runs = 0;
    AsyncTask<> Run() override {
        ++Runs;
        co_return;
    }
    using OperationBase<>::Run;
};

class MissingOp : public OperationBase<> {};

class OperationsTest : public EngineTest {
protected:
    void SetUp() override {
        auto& obj = Make("Operations");
        // Inactive while the three behaviours are added, so none is enabled before the others are
        // in place.
        obj.SetActive(false);
        typed = &obj.AddBehaviour<TypedOp>();
        plain = &obj.AddBehaviour<PlainOp>();
        obj.AddBehaviour<Operations>();
        obj.SetActive(true);
    }
    TypedOp* typed = nullptr;
    PlainOp* plain = nullptr;
};

TEST_F(OperationsTest, RunsByTypeWithArgumentsOrAnEmptyRecord) {
    Operations::Run<PlainOp>().Forget();
    Operations::Run<TypedOp>(Args{7}).Forget();
    // No record is passed, so the operation gets a default Args and logs its Value of 0 after the
    // 7.
    Operations::Run<TypedOp>().Forget();
    EXPECT_EQ(plain->Runs, 1);
    EXPECT_EQ(typed->Runs, (std::vector<int>{7, 0}));
}

TEST_F(OperationsTest, WrongArgumentsAndUnknownOperationsAreLoggedNotRun) {
    Operations::Run<TypedOp>(std::string("nope")).Forget();
    EXPECT_TRUE(typed->Runs.empty());
    EXPECT_TRUE(log.Contains("[Operations]: operation TypedOp called with incorrect arguments"));
    Operations::Run<MissingOp>().Forget();
    EXPECT_TRUE(log.Contains("[Operations]: MissingOp operation is not registered"));
}

} // namespace
} // namespace wf::test
