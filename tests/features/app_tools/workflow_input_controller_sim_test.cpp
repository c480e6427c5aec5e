// The workflow input panel in the real application delegate on the simulated desktop: files
// dropped on its target become the list, text dropped on the list goes where it falls, Run hands
// the entries in list order to the workflow and closes the panel, and the next opening is empty.
#include <gtest/gtest.h>

#include <QDialog>
#include <QMimeData>
#include <QUrl>

#include "features/app_tools/workflow/workflow_input_controller.h"
#include "platform/sim/sim_workspace.h"
#include "tests/app/app_delegate_fixture.h"

namespace {

class WorkflowInputSimTest : public app_test::AppDelegateTest {
 protected:
  void TearDown() override {
    delegate.reset();
    input.reset();
    AppDelegateTest::TearDown();
  }
  app::FeatureControllers controllers() override {
    app::FeatureControllers c = AppDelegateTest::controllers();
    c.workflowInputController = input.get();
    return c;
  }
  void start() {
    workspace().addFile(kWorkflow);
    makeModel();
    input = std::make_unique<app_tools::WorkflowInputController>(*model, *preferences);
    makeDelegate();
    delegate->applicationDidFinishLaunching();
    rt.drain();
  }
  static std::unique_ptr<QMimeData> files(const std::vector<std::string>& paths) {
    auto data = std::make_unique<QMimeData>();
    QList<QUrl> urls;
    for (const auto& p : paths) urls << QUrl::fromLocalFile(QString::fromStdString(p));
    data->setUrls(urls);
    return data;
  }
  std::vector<std::string> objects() const {
    std::vector<std::string> out;
    for (const auto& i : input->items()) out.push_back(i.object);
    return out;
  }
  const std::string kWorkflow = "/Users/user/Resize Images.workflow";
  std::unique_ptr<app_tools::WorkflowInputController> input;
};

TEST_F(WorkflowInputSimTest, DroppedInputRunsTheWorkflowInListOrder) {
  start();
  input->openWorkflowInputPanel(kWorkflow);
  ASSERT_TRUE(input->workflowInputPanel()->isVisible());
  EXPECT_FALSE(input->listShows());

  // Nothing new: refused.
  EXPECT_FALSE(input->acceptDrop(QMimeData(), -1));
  EXPECT_TRUE(input->acceptDrop(*files({"/tmp/a.png", "/tmp/b.png"}), -1));
  EXPECT_FALSE(input->acceptDrop(*files({"/tmp/a.png"}), -1)) << "already listed";
  EXPECT_FALSE(input->listShows()) << "the list shows 0.1 s after the drop";
  rt.advance(0.1);
  rt.drain();
  EXPECT_TRUE(input->listShows());
  QMimeData text;
  text.setText("size 50%");
  EXPECT_TRUE(input->acceptDrop(text, 1));
  EXPECT_EQ(objects(), (std::vector<std::string>{"/tmp/a.png", "size 50%", "/tmp/b.png"}));
  input->moveRows({2}, 0);
  EXPECT_EQ(objects(), (std::vector<std::string>{"/tmp/b.png", "/tmp/a.png", "size 50%"}));

  log().mark();
  input->executeWorkflow();
  rt.drain();
  EXPECT_FALSE(input->workflowInputPanel()->isVisible());
  const auto ran = log().textsSinceMark();
  EXPECT_NE(std::find(ran.begin(), ran.end(), "run workflow " + kWorkflow + " with 3 files"), ran.end());
  EXPECT_TRUE(input->items().empty()) << "closing empties the list";
  EXPECT_TRUE(input->workflowPath().empty());

  input->openWorkflowInputPanel(kWorkflow);
  EXPECT_FALSE(input->listShows());
  EXPECT_TRUE(input->items().empty());
}

TEST_F(WorkflowInputSimTest, WithTheOptionOnADropRunsAtOnce) {
  start();
  preferences->store().set("WorkflowInputOptionExecuteAfterAdding", platform::PlistValue::boolean(true));
  input->openWorkflowInputPanel(kWorkflow);
  log().mark();
  ASSERT_TRUE(input->acceptDrop(*files({"/tmp/a.png", "/tmp/b.png", "/tmp/c.png"}), -1));
  rt.advance(0.1);
  rt.drain();
  const auto ran = log().textsSinceMark();
  EXPECT_EQ(std::count(ran.begin(), ran.end(), "run workflow " + kWorkflow + " with 3 files"), 1);
  EXPECT_FALSE(input->workflowInputPanel()->isVisible());
}

}  // namespace

TEST_F(WorkflowInputSimTest, ZoomingGivesTheMinimumOverTheDropTargetAndFitsTheListOnceItShows) {
  start();
  input->openWorkflowInputPanel(kWorkflow);
  QDialog* dialog = input->panelDialog();
  const QSize least = dialog->minimumSize();
  dialog->resize(least.width() + 80, least.height() + 60);
  const int top = dialog->frameGeometry().top();
  dialog->setWindowState(Qt::WindowMaximized);
  EXPECT_FALSE(dialog->isMaximized()) << "a zoom, not a maximise";
  EXPECT_EQ(dialog->size(), least);
  EXPECT_EQ(dialog->frameGeometry().top(), top) << "the top edge stays";

  std::vector<std::string> many;
  for (int i = 0; i < 20; ++i) many.push_back("/tmp/picture " + std::to_string(i) + ".png");
  ASSERT_TRUE(input->acceptDrop(*files(many), -1));
  rt.advance(0.1);
  rt.drain();
  ASSERT_TRUE(input->listShows());
  const QRect before = dialog->geometry();
  dialog->setWindowState(Qt::WindowMaximized);
  EXPECT_GT(dialog->height(), before.height()) << "twenty rows need more room";
  EXPECT_EQ(dialog->frameGeometry().top(), top);
  dialog->setWindowState(Qt::WindowMaximized);
  EXPECT_EQ(dialog->geometry(), before) << "a second zoom goes back";
}
