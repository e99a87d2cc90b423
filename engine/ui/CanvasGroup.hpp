#pragma once
// CanvasGroup: alpha, interactability and raycast blocking for a whole
// subtree. Groups combine down the hierarchy: alpha multiplies, interactable
// and blocksRaycasts are false if any group says false; a group with
// ignoreParentGroups stops the walk at itself. Disabled groups count for
// nothing. The statics below are what Graphics, Selectables, the raycast and
// the renderer use.
#include "engine/core/GameObject.hpp"

namespace engine {

class CanvasGroup : public Component {
public:
    float alpha = 1;
    bool interactable = true;
    bool blocksRaycasts = true;
    bool ignoreParentGroups = false;

    static float EffectiveAlpha(const GameObject& object);
    static bool AllowsInteraction(const GameObject& object);
    static bool AllowsRaycasts(const GameObject& object);
};

}  // namespace engine
