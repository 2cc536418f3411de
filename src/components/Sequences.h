/*
 * Wraps a range in small views that compute interspersed, chunked or padded items as the caller
 * iterates. An lvalue range is held by reference and an rvalue is moved into the view, so a range
 * passed as an lvalue must be kept alive by the caller. Iterators point back at their view, which
 * must therefore stay in place while they are used. The Sentinel carries no data: the iterator
 * works out from its own state and position whether it is finished.
 */
#pragma once

// The iterator typedefs are for the standard algorithms; GCC counts them unused.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-local-typedefs"

#include <cstddef>
#include <functional>
#include <iterator>
#include <optional>
#include <ranges>
#include <vector>

// Lazy sequence helpers for laying out rows of items: each yields on demand
// while the caller iterates and reads its input no further than needed.
namespace vantorel::sequences {

// The items with `separator` between each two; nothing before the first or after the last.
template <std::ranges::input_range R, class T = std::ranges::range_value_t<R>>
auto intersperseItems(T separator, R&& items)
{
    struct View {
        R items;
        T separator;
        struct Sentinel { };
        struct Iterator {
            using value_type = T;
            using difference_type = std::ptrdiff_t;
            const View* view;
            std::ranges::iterator_t<const R> it;
            // True while the iterator stands on the separator before *it, which has already been
            // advanced.
            bool atSeparator = false;
            const T& operator*() const { return atSeparator ? view->separator : *it; }
            Iterator& operator++()
            {
                if (atSeparator) {
                    atSeparator = false;
                } else {
                    ++it;
                    // Advancing first shows whether another item follows, so no separator trails.
                    // Items 1, 2 with separator 0 yield 1, 0, 2: after 1 the flag is set, after 2
                    // the end leaves it false.
                    atSeparator = it != std::ranges::end(view->items);
                }
                return *this;
            }
            void operator++(int) { ++*this; }
            bool operator==(Sentinel) const { return !atSeparator && it == std::ranges::end(view->items); }
        };
        Iterator begin() const { return { this, std::ranges::begin(items) }; }
        Sentinel end() const { return {}; }
    };
    return View { std::forward<R>(items), std::move(separator) };
}

// Consecutive groups of `size` items; the last holds the rest.
template <std::ranges::input_range R> auto chunkItems(std::size_t size, R&& items)
{
    using T = std::ranges::range_value_t<R>;
    struct View {
        R items;
        std::size_t size;
        struct Sentinel { };
        struct Iterator {
            using value_type = std::vector<T>;
            using difference_type = std::ptrdiff_t;
            const View* view;
            std::ranges::iterator_t<const R> it;
            std::vector<T> chunk;
            void fill()
            {
                chunk.clear();
                // A size of 0 counts as 1; otherwise the first chunk would be empty and look like
                // the end. Five items with size 2 give groups of 2, 2 and 1.
                while (chunk.size() < std::max<std::size_t>(view->size, 1) && it != std::ranges::end(view->items)) {
                    chunk.push_back(*it);
                    ++it;
                }
            }
            // The chunk belongs to the iterator and ++ refills it, so a reference kept across a
            // step shows the next group.
            const std::vector<T>& operator*() const { return chunk; }
            Iterator& operator++()
            {
                fill();
                return *this;
            }
            void operator++(int) { ++*this; }
            // fill takes at least one item while any remain, so an empty chunk means the input is
            // exhausted.
            bool operator==(Sentinel) const { return chunk.empty(); }
        };
        Iterator begin() const
        {
            Iterator i { this, std::ranges::begin(items), {} };
            i.fill();
            return i;
        }
        Sentinel end() const { return {}; }
    };
    return View { std::forward<R>(items), size };
}

// The first `count` items; missing places filled with filler(index).
template <std::ranges::input_range R, class F> auto padItems(std::size_t count, F filler, R&& items)
{
    using T = std::ranges::range_value_t<R>;
    struct View {
        R items;
        std::size_t count;
        // Called through a const view, so it must be callable when const; it runs again on each
        // pass over the view.
        F filler;
        struct Sentinel { };
        struct Iterator {
            using value_type = T;
            using difference_type = std::ptrdiff_t;
            const View* view;
            std::ranges::iterator_t<const R> it;
            std::size_t index = 0;
            std::optional<T> current;
            void load()
            {
                current.reset();
                // An empty current is the end mark. Count 3 with a single item a yields a,
                // filler(1), filler(2); count 0 yields nothing.
                if (index >= view->count)
                    return;
                if (it != std::ranges::end(view->items))
                    current = *it;
                else
                    current = view->filler(index);
            }
            const T& operator*() const { return *current; }
            Iterator& operator++()
            {
                // Items past `count` are never read.
                if (index + 1 < view->count && it != std::ranges::end(view->items))
                    ++it;
                // The index moves even when the input does not, so filler receives the place in
                // the output.
                ++index;
                load();
                return *this;
            }
            void operator++(int) { ++*this; }
            bool operator==(Sentinel) const { return !current.has_value(); }
        };
        Iterator begin() const
        {
            Iterator i { this, std::ranges::begin(items) };
            i.load();
            return i;
        }
        Sentinel end() const { return {}; }
    };
    return View { std::forward<R>(items), count, std::move(filler) };
}

} // namespace vantorel::sequences

#pragma GCC diagnostic pop
