/*
 * Compares two frames' draw lists and leaves either a short list of rectangles to repaint or a
 * flag asking for a whole paint. Find sets the frame size first, because Add clips to it and Merge
 * measures against it. Each differing step goes through Add into rects_, and Merge keeps that list
 * free of overlaps. Grow then widens rectangles around steps that can't be painted in part. Once
 * Merge sets full_, the remaining work is skipped and the rectangles are dropped.
 */
#include "engine/render/Damage.hpp"

#include <algorithm>

namespace engine::render {
namespace {

// More rectangles than this cost more in passes over the steps than they save.
constexpr size_t kMaxRects = 8;
// Two rectangles whose union wastes fewer pixels than this are painted as one.
constexpr long kMergeSlack = 2048;
// Above this share of the frame a whole paint is as cheap.
constexpr double kFullShare = 0.5;

long Area(const SDL_Rect& r) {
    return r.w > 0 && r.h > 0 ? static_cast<long>(r.w) * r.h : 0;
}

bool Empty(const SDL_Rect& r) {
    return r.w <= 0 || r.h <= 0;
}

SDL_Rect Union(const SDL_Rect& a, const SDL_Rect& b) {
    SDL_Rect u;
    SDL_UnionRect(&a, &b, &u);
    return u;
}

bool Inside(const SDL_Rect& inner, const SDL_Rect& outer) {
    return inner.x >= outer.x && inner.y >= outer.y && inner.x + inner.w <= outer.x + outer.w &&
           inner.y + inner.h <= outer.y + outer.h;
}

}  // namespace

// The extent is cached on the step itself, so the returned reference lives only as long as that
// step. A step lying wholly outside its clip gets an empty rectangle.
const Extent& Damage::Of(const DrawStep& step, const ExtentOf& extentOf) {
    if (!step.extentKnown) {
        step.extent = extentOf(step);
        if (step.clipped && !Empty(step.extent.rect)) {
            SDL_Rect cut{};
            if (!SDL_IntersectRect(&step.extent.rect, &step.clip, &cut)) cut = {};
            step.extent.rect = cut;
        }
        step.extentKnown = true;
    }
    return step.extent;
}

long Damage::area() const {
    long total = 0;
    for (auto& r : rects_) total += Area(r);
    return total;
}

void Damage::Find(const DrawList& last, const DrawList& next, const ExtentOf& extentOf) {
    rects_.clear();
    full_ = !next.SameFrameAs(last);
    width_ = next.width();
    height_ = next.height();
    if (full_) return;
    // Equal steps cover the same pixels, so a known extent is carried over to spare a call to
    // extentOf.
    auto keep = [&](size_t from, size_t to) {
        const DrawStep& was = last[from];
        const DrawStep& now = next[to];
        if (was.extentKnown && !now.extentKnown) {
            now.extent = was.extent;
            now.extentKnown = true;
        }
    };
    auto mark = [&](const DrawStep& step) { Add(Of(step, extentOf).rect); };
    size_t n = last.size(), m = next.size(), start = 0, end = 0;
    while (start < n && start < m && DrawList::SameStep(last[start], next[start]))
        keep(start, start), ++start;
    // Bounding end by what start left over keeps a step from being matched twice: from A B to A B
    // B, start is 2 and end stays 0, so the second B is marked.
    while (end < n - start && end < m - start &&
           DrawList::SameStep(last[n - 1 - end], next[m - 1 - end]))
        keep(n - 1 - end, m - 1 - end), ++end;
    if (n - end - start == m - end - start) {
        for (size_t i = start; i < n - end && !full_; ++i) {
            if (DrawList::SameStep(last[i], next[i])) {
                keep(i, i);
                continue;
            }
            mark(last[i]);
            mark(next[i]);
        }
    } else {
        // With unequal middles nothing pairs up: from A B C to A C, start and end are both 1, and
        // only B's old place is marked.
        for (size_t i = start; i < n - end && !full_; ++i) mark(last[i]);
        for (size_t i = start; i < m - end && !full_; ++i) mark(next[i]);
    }
    if (!full_) Grow(next, extentOf);
    if (full_) rects_.clear();
    // Add has already clipped, but Grow joins in extents that may reach past the frame.
    SDL_Rect frame{0, 0, width_, height_};
    for (auto& r : rects_) {
        SDL_Rect cut{};
        r = SDL_IntersectRect(&r, &frame, &cut) ? cut : SDL_Rect{};
    }
    std::erase_if(rects_, Empty);
}

void Damage::Add(const SDL_Rect& rect) {
    SDL_Rect frame{0, 0, width_, height_}, cut{};
    if (Empty(rect) || !SDL_IntersectRect(&rect, &frame, &cut)) return;
    for (auto& r : rects_)
        if (Inside(cut, r)) return;
    rects_.push_back(cut);
    Merge();
}

void Damage::Merge() {
    // Overlapping rectangles would paint their common pixels twice: join them,
    // and any two that waste little joined, until no pair qualifies.
    for (bool joined = true; joined;) {
        joined = false;
        for (size_t i = 0; i < rects_.size() && !joined; ++i)
            for (size_t j = i + 1; j < rects_.size() && !joined; ++j) {
                const SDL_Rect &a = rects_[i], &b = rects_[j];
                SDL_Rect u = Union(a, b);
                // Two 100x100 rectangles 10 pixels apart waste 21000 - 20000 = 1000 pixels and are
                // joined; 30 apart they waste 3000 and stay separate.
                if (SDL_HasIntersection(&a, &b) || Area(u) - Area(a) - Area(b) <= kMergeSlack) {
                    rects_[i] = u;
                    rects_.erase(rects_.begin() + static_cast<long>(j));
                    // Ends both loops, since the erase shifted the indices; the search restarts
                    // because the union may touch others.
                    joined = true;
                }
            }
        if (!joined && rects_.size() > kMaxRects) {
            size_t bi = 0, bj = 1;
            // Negative means no pair yet; pairs that get here each waste more than kMergeSlack.
            long best = -1;
            for (size_t i = 0; i < rects_.size(); ++i)
                for (size_t j = i + 1; j < rects_.size(); ++j) {
                    long waste =
                        Area(Union(rects_[i], rects_[j])) - Area(rects_[i]) - Area(rects_[j]);
                    if (best < 0 || waste < best) best = waste, bi = i, bj = j;
                }
            rects_[bi] = Union(rects_[bi], rects_[bj]);
            rects_.erase(rects_.begin() + static_cast<long>(bj));
            joined = true;
        }
    }
    if (area() > kFullShare * width_ * height_) full_ = true;
}

void Damage::Grow(const DrawList& next, const ExtentOf& extentOf) {
    // Repeats until a pass changes nothing, as a widened or merged rectangle may now cut a step
    // already passed.
    for (bool grown = true; grown && !full_;) {
        grown = false;
        for (size_t i = 0; i < next.size(); ++i) {
            const Extent& e = Of(next[i], extentOf);
            if (!e.whole || Empty(e.rect)) continue;
            for (auto& r : rects_)
                if (SDL_HasIntersection(&e.rect, &r) && !Inside(e.rect, r)) {
                    r = Union(r, e.rect);
                    grown = true;
                }
        }
        if (grown) Merge();
    }
}

}  // namespace engine::render
