/*
 * Builds one task per bingo client under the panel and completes tasks as cards win.
 * ActivateTaskByBingoCards can be called repeatedly: it recounts the winning cards each time and
 * skips tasks whose taskCompleted is already set. DestroyTasks removes the objects that InitTasks
 * made.
 */
#include "bingo/BingoTasksPanel.hpp"

#include <algorithm>

#include "bingo/BingoCard.hpp"
#include "bingo/BingoClient.hpp"
#include "engine/ui/Image.hpp"

namespace Bingo {

void BingoTask::InitTask(BingoClient* bingoClient) {
    // The reference and the flag are set before the null check, so a task without a client still
    // starts open.
    _bingoClient = engine::Ref<BingoClient>(bingoClient);
    taskCompleted = false;
    if (!bingoClient) return;
    if (orderImage) orderImage->sprite = bingoClient->GetBingoClientData().task;
    if (completedTask) {
        completedTask->sprite = bingoClient->GetBingoClientData().dishCompleted;
        completedTask->gameObject().SetActive(false);
    }
}

// Has no guard against a second call, so the caller tests taskCompleted first; otherwise
// OrderCompleted would reach the client again.
void BingoTask::TaskComplete() {
    if (completedTask) completedTask->gameObject().SetActive(true);
    if (auto* client = _bingoClient.Get()) client->OrderCompleted();
    taskCompleted = true;
}

void BingoTasksPanel::InitTasks(const std::vector<BingoClient*>& bingoClients) {
    tasks.clear();
    if (!taskTemplate) return;
    for (auto* client : bingoClients) {
        auto& object = engine::Instantiate(taskTemplate, bingoTaskPanel);
        if (auto* task = object.GetComponent<BingoTask>()) {
            task->InitTask(client);
            tasks.emplace_back(task);
        }
    }
}

void BingoTasksPanel::DestroyTasks() {
    for (auto& task : tasks)
        if (auto* t = task.Get()) engine::Destroy(t->gameObject());
    tasks.clear();
}

void BingoTasksPanel::ActivateTaskByBingoCards(
    const std::vector<BingoCard*>& bingoCards,
    const std::function<void(BingoTask&)>& onTaskCompleted) {
    const size_t considered = std::min(tasks.size(), bingoCards.size());
    int won = 0;
    for (size_t i = 0; i < considered; ++i)
        if (bingoCards[i] && bingoCards[i]->hasBingo) ++won;
    // With three tasks, and the first and third cards won, won is 2, so tasks 0 and 1 complete.
    for (int j = 0; j < won; ++j) {
        auto* task = tasks[j].Get();
        if (!task || task->taskCompleted) continue;
        task->TaskComplete();
        if (onTaskCompleted) onTaskCompleted(*task);
    }
}

int BingoTasksPanel::GetNumberCompletedTasks() const {
    return static_cast<int>(std::count_if(tasks.begin(), tasks.end(), [](const auto& task) {
        return task.Get() && task->taskCompleted;
    }));
}

}  // namespace Bingo
