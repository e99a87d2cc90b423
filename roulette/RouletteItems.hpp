#pragma once
// The bet fields of the table. Every field is a trigger on layer 9 with an
// `index` (scene data) and, built when it is enabled, the array of indexes
// it covers (a number n is the index n - 1, zero is -1). A chip covers the
// union of the arrays of every field it overlaps; the array's size ranks the
// fields, so the largest overlapped field decides where the chip sits. A
// field under the chip cursor asks the table to light its numbers.
//
// IReturn covers its own index; the subclasses differ only in BuildArray.
// ChosenItem (a number cell) and ZeroController (the zero cell) can also be
// lit by the table.
#include <vector>

#include "engine/core/Component.hpp"
#include "engine/physics/Collider2D.hpp"
#include "engine/physics/Collision2D.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/Text.hpp"

namespace Roulette {

class IReturn : public engine::Component, public engine::ITriggerHandler2D {
public:
    int index = 0;
    std::vector<int> arrayRouletteItems;

    const std::vector<int>& ReturnIndex() const { return arrayRouletteItems; }

    void OnEnable() override;
    void OnTriggerEnter2D(engine::Collider2D& other) override;
    void OnTriggerStay2D(engine::Collider2D& other) override;
    void OnTriggerExit2D(engine::Collider2D& other) override;

protected:
    virtual std::vector<int> BuildArray() const { return {index}; }
};

// A number cell: index k is number k + 1.
class ChosenItem : public IReturn {
public:
    engine::Image* Icon = nullptr;
    engine::Image* Light = nullptr;  // its own image when none is set
    engine::Text* numberLabel = nullptr;

    engine::Image* LightImage() const;
    void ShowElement(bool on);
};

class ZeroController : public IReturn {
public:
    engine::Image* Light = nullptr;

    void ShowElement(bool on);

protected:
    std::vector<int> BuildArray() const override { return {index, index, index}; }
};

// A street: on the third cell of each row, `index` is that row's first cell.
class StreetController : public IReturn {
protected:
    std::vector<int> BuildArray() const override;
};

class ColumnController : public IReturn {
protected:
    std::vector<int> BuildArray() const override;
};

class DozenController : public IReturn {
protected:
    std::vector<int> BuildArray() const override;
};

// Odd (index 0) or even (index 1).
class PairController : public IReturn {
protected:
    std::vector<int> BuildArray() const override;
};

// Low (index 0) or high (index 1).
class HalfController : public IReturn {
protected:
    std::vector<int> BuildArray() const override;
};

// Red (index 1) or black: the positions of that colour in the table's colour list.
class ColorContoller : public IReturn {
protected:
    std::vector<int> BuildArray() const override;
};

}  // namespace Roulette
