#pragma once
// The game screen's tasks: one BingoTask per active client, in the clients'
// order, each showing the ordered dish and, once completed, the served one.
// A card's first line completes the next open task (ActivateTaskByBingoCards):
// as many tasks, from the left, as cards among the first N have won (N = the
// number of tasks), whichever cards they are; a card beyond the N completes
// none.
#include <functional>
#include <vector>

#include "engine/core/Component.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Object.hpp"

namespace engine {
class Image;
}

namespace Bingo {

class BingoCard;
class BingoClient;

class BingoTask : public engine::Component {
public:
    engine::Image* orderImage = nullptr;     // the ordered dish
    engine::Image* completedTask = nullptr;  // the served dish, hidden until completed
    bool taskCompleted = false;

    void InitTask(BingoClient* bingoClient);
    void TaskComplete();
    bool GetTaskStatus() const { return taskCompleted; }
    BingoClient* GetBingoClient() const { return _bingoClient.Get(); }

private:
    engine::Ref<BingoClient> _bingoClient;
};

class BingoTasksPanel : public engine::Component {
public:
    engine::Prefab taskTemplate;
    engine::Transform* bingoTaskPanel = nullptr;
    std::vector<engine::Ref<BingoTask>> tasks;

    void InitTasks(const std::vector<BingoClient*>& bingoClients);
    void DestroyTasks();
    void ActivateTaskByBingoCards(const std::vector<BingoCard*>& bingoCards,
                                  const std::function<void(BingoTask&)>& onTaskCompleted);
    int GetNumberCompletedTasks() const;
};

}  // namespace Bingo
