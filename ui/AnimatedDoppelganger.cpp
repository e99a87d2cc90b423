/*
 * Builds a copy of an object tree and runs one animation on the original and another on the copy.
 * Play removes the last copy, makes and places the new one, then starts the tweens; without a
 * template, CopyTree walks the tree and hands each object to CopyComponents. clone_ refers to the
 * newest copy, which is destroyed when its tween completes or at the next Play, whichever comes
 * first. With no usable cloneAnimation only the next Play removes it.
 */
#include "ui/AnimatedDoppelganger.hpp"

#include "engine/ui/CanvasGroup.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/Text.hpp"
#include "ui/Alive.hpp"
#include "ui/TweenAnimation.hpp"

namespace Project::Utilities {

namespace {

// Settings are copied field by field, so a field added to one of these four component types has to
// be added here to show on the copy. Components of other types are not carried over, which leaves
// the copy without the original's behaviour.
void CopyComponents(const engine::GameObject& from, engine::GameObject& to) {
    if (auto* image = from.GetComponent<engine::Image>()) {
        auto& copy = to.AddComponent<engine::Image>();
        copy.color = image->color;
        copy.raycastTarget = false;
        copy.sprite = image->sprite;
        copy.type = image->type;
        copy.fillMethod = image->fillMethod;
        copy.fillAmount = image->fillAmount;
        copy.fillOrigin = image->fillOrigin;
        copy.fillClockwise = image->fillClockwise;
        copy.preserveAspect = image->preserveAspect;
    }
    if (auto* text = from.GetComponent<engine::Text>()) {
        auto& copy = to.AddComponent<engine::Text>();
        copy.color = text->color;
        copy.raycastTarget = false;
        copy.text = text->text;
        copy.fontSize = text->fontSize;
        copy.alignment = text->alignment;
        copy.fontStyle = text->fontStyle;
        copy.wrap = text->wrap;
        copy.bestFit = text->bestFit;
        copy.minSize = text->minSize;
        copy.lineSpacing = text->lineSpacing;
    }
    if (auto* sprite = from.GetComponent<engine::SpriteRenderer>()) {
        auto& copy = to.AddComponent<engine::SpriteRenderer>();
        copy.sprite = sprite->sprite;
        copy.color = sprite->color;
        copy.sortingOrder = sprite->sortingOrder;
        copy.size = sprite->size;
        copy.flipX = sprite->flipX;
        copy.flipY = sprite->flipY;
    }
    if (auto* group = from.GetComponent<engine::CanvasGroup>()) {
        auto& copy = to.AddComponent<engine::CanvasGroup>();
        copy.alpha = group->alpha;
        copy.interactable = group->interactable;
        copy.blocksRaycasts = group->blocksRaycasts;
        copy.ignoreParentGroups = group->ignoreParentGroups;
    }
}

engine::GameObject& CopyTree(const engine::GameObject& from, engine::Transform* parent) {
    auto* rect = dynamic_cast<const engine::RectTransform*>(&from.transform());
    engine::GameObject& to =
        rect ? engine::GameObject::CreateWith<engine::RectTransform>(from.name(), parent)
             : engine::GameObject::Create(from.name(), parent);
    // A RectTransform is placed by its anchors, pivot, offset and size, so these are copied in
    // place of the local position. Rotation and scale are common to both kinds and follow below.
    if (rect) {
        auto& copy = static_cast<engine::RectTransform&>(to.transform());
        copy.anchorMin = rect->anchorMin;
        copy.anchorMax = rect->anchorMax;
        copy.pivot = rect->pivot;
        copy.anchoredPosition = rect->anchoredPosition;
        copy.sizeDelta = rect->sizeDelta;
    } else {
        to.transform().SetLocalPosition(from.transform().localPosition());
    }
    to.transform().SetLocalRotation(from.transform().localRotation());
    to.transform().SetLocalScale(from.transform().localScale());
    to.SetTag(from.tag());
    to.SetLayer(from.layer());
    CopyComponents(from, to);
    // A destroyed child stays listed until the end of the frame; without the test it would come
    // back to life in the copy.
    for (const auto& child : from.children())
        if (!child->IsDestroyed()) CopyTree(*child, &to.transform());
    // activeSelf is the object's own flag, so a child hidden only through its parent stays active
    // in itself. It is applied last, when components and children are in place.
    to.SetActive(from.activeSelf());
    return to;
}

}  // namespace

engine::GameObject& AnimatedDoppelganger::VisualCopy(const engine::GameObject& original,
                                                     engine::Transform* parent) {
    // Held until the whole tree is built, children and settings included.
    engine::ConstructionScope scope;
    return CopyTree(original, parent);
}

engine::GameObject* AnimatedDoppelganger::Play(engine::GameObject* original) {
    // Done before the original is checked, so a call with a missing original still clears the last
    // copy. The reset matters because a destroyed object can be reached through its Ref until the
    // frame ends, and Clone() would return it.
    if (auto* previous = clone_.Get()) engine::Destroy(*previous);
    clone_.Reset();
    if (!IsAlive(original)) return nullptr;

    engine::Transform* parent =
        IsAlive(cloneParent) ? cloneParent.Get() : original->transform().parent();
    engine::GameObject& clone =
        cloneTemplate ? engine::Instantiate(cloneTemplate, parent) : VisualCopy(*original, parent);
    // World position and rotation are used because the copy may hang under a different parent from
    // the original's.
    clone.transform().SetPosition(original->transform().position());
    clone.transform().SetRotation(original->transform().rotation());
    clone_ = &clone;

    if (originalAnimation && !originalAnimation->IsDestroyed()) {
        // The target and autoKill are set before CreateTween, so the tween is made with them in
        // place.
        originalAnimation->SetTarget(original);
        originalAnimation->autoKill = true;
        originalAnimation->CreateTween();
        originalAnimation->PlayForward();
    }
    if (cloneAnimation && !cloneAnimation->IsDestroyed()) {
        cloneAnimation->SetTarget(&clone);
        cloneAnimation->autoKill = true;
        engine::Tween tween = cloneAnimation->CreateTween();
        // Either object may be gone by the time the tween completes, so the callback holds Refs
        // instead of raw pointers. It keeps its own Ref to this copy because clone_ may by then
        // refer to the copy of a later Play.
        engine::Ref<AnimatedDoppelganger> self(this);
        engine::Ref<engine::GameObject> made(&clone);
        tween.OnComplete([self, made] {
            // Only the actions depend on the component being alive; the copy is destroyed in
            // either case.
            if (IsAlive(self)) self->onCloneAnimationCompleted.Invoke();
            if (auto* object = made.Get()) engine::Destroy(*object);
        });
        cloneAnimation->PlayForward();
    }
    return &clone;
}

}  // namespace Project::Utilities
