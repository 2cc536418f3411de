#pragma once

// The state behind the reorderable card grid of edit mode: its items, the
// display order while a card is held, the slots the other cards slide to,
// and the drop. QML draws the cards, follows the pointer and animates; the
// positions come from here.

#include <QCoroTask>
#include <QObject>
#include <QPointF>
#include <QSizeF>
#include <QStringList>
#include <QTimer>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

namespace vantorel {

class Debouncer;

// Not final: QML derives from element types.
class ReorderableGridState : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_DISABLE_COPY_MOVE(ReorderableGridState)
    // Keys of the items (seeded once from seedItems), in item order.
    Q_PROPERTY(QStringList items READ items NOTIFY itemsChanged)
    Q_PROPERTY(QList<int> spans READ spans NOTIFY itemsChanged)
    // Set once; later changes are not taken over.
    Q_PROPERTY(QStringList seedItems READ seedItems WRITE setSeedItems NOTIFY seedItemsChanged)
    Q_PROPERTY(QList<int> seedSpans READ seedSpans WRITE setSeedSpans NOTIFY seedItemsChanged)
    Q_PROPERTY(int columns READ columns WRITE setColumns NOTIFY geometryChanged)
    Q_PROPERTY(double spacing READ spacing WRITE setSpacing NOTIFY geometryChanged)
    Q_PROPERTY(double gridWidth READ gridWidth WRITE setGridWidth NOTIFY geometryChanged)
    // Item heights, reported by the delegates.
    Q_PROPERTY(QList<double> heights READ heights WRITE setHeights NOTIFY geometryChanged)
    // Where each item (by item index) is shown now.
    Q_PROPERTY(QVariantList positions READ positions NOTIFY positionsChanged)
    Q_PROPERTY(QList<double> widths READ widths NOTIFY positionsChanged)
    Q_PROPERTY(double gridHeight READ gridHeight NOTIFY positionsChanged)
    Q_PROPERTY(int dragIndex READ dragIndex NOTIFY dragChanged)
    Q_PROPERTY(int currentSlot READ currentSlot NOTIFY dragChanged)
    Q_PROPERTY(bool dropping READ dropping WRITE setDropping NOTIFY droppingChanged)
    // The slot the held card springs into on release.
    Q_PROPERTY(QPointF heldSlot READ heldSlot NOTIFY dragChanged)
    Q_PROPERTY(int hoverDelay READ hoverDelay WRITE setHoverDelay NOTIFY geometryChanged)
    // How long the drop spring runs, in milliseconds.
    Q_PROPERTY(int dropDuration READ dropDuration CONSTANT)

public:
    static constexpr int kSlideMs = 300;

    explicit ReorderableGridState(QObject* parent = nullptr);
    ~ReorderableGridState() override;

    QStringList items() const { return m_items; }
    QList<int> spans() const { return m_spans; }
    QStringList seedItems() const { return m_seedItems; }
    void setSeedItems(const QStringList& items);
    QList<int> seedSpans() const { return m_seedSpans; }
    void setSeedSpans(const QList<int>& spans);
    int columns() const { return m_columns; }
    void setColumns(int columns);
    double spacing() const { return m_spacing; }
    void setSpacing(double spacing);
    double gridWidth() const { return m_gridWidth; }
    void setGridWidth(double width);
    QList<double> heights() const { return m_heights; }
    void setHeights(const QList<double>& heights);
    QVariantList positions() const;
    QList<double> widths() const { return m_widths; }
    double gridHeight() const { return m_gridHeight; }
    int dragIndex() const { return m_dragIndex; }
    int currentSlot() const { return m_currentSlot; }
    bool dropping() const { return m_dropping; }
    void setDropping(bool dropping);
    QPointF heldSlot() const { return m_heldSlot; }
    static int dropDuration();
    // The drop spring (mass 1, stiffness 100, damping 10) from 0 towards 1
    // after the given time; it ends, sampled at 60 frames a second, once it
    // is within 0.5 of 1 and slower than 0.01 per second.
    Q_INVOKABLE static double springAt(double milliseconds);
    int hoverDelay() const { return m_hoverDelay; }
    void setHoverDelay(int ms);

    // The list in the new order, set at each release and after each delete.
    QStringList latestItems() const { return m_latest; }
    // Completes when the last drop and any delete still sliding have ended
    // (at once when none runs).
    QCoro::Task<void> waitForDrop();

    // Default: the dashboard services' debouncer, else the app's.
    void setDebouncer(Debouncer* debouncer) { m_debouncer = debouncer; }

    Q_INVOKABLE void startDrag(int index);
    // The pointer rests over item target: after the hover delay of stillness the
    // held card takes its slot and the cards between slide.
    Q_INVOKABLE void hover(int target);
    // Runs the hover step at once (what the debounce calls).
    Q_INVOKABLE void hoverNow(int target);
    // Release: the new order becomes the latest items; QML runs the spring into
    // heldSlot with dropping set, then calls finishDrop.
    Q_INVOKABLE void endDrag();
    Q_INVOKABLE void finishDrop();
    // The others slide into the freed place first; the list without it is
    // published once the slide has run (kSlideMs).
    Q_INVOKABLE void removeItem(int index);
    Q_INVOKABLE void appendItem(const QString& key, int span);
    // The hover step for whichever other card lies under the point (grid coordinates).
    Q_INVOKABLE void hoverAt(QPointF point);
    Q_INVOKABLE void setItemHeight(int index, double height);
    Q_INVOKABLE int slotOf(int index) const { return int(m_order.indexOf(index)); }

Q_SIGNALS:
    void itemsChanged();
    void seedItemsChanged();
    void geometryChanged();
    void positionsChanged();
    void dragChanged();
    void droppingChanged();
    // The item list changed (after a drop, a delete or an add).
    void updated();

private:
    void publish(QStringList items, QList<int> spans);
    void finishRemoval();
    void relayout();
    void reset();
    Debouncer& debouncer();

    QStringList m_seedItems;
    QList<int> m_seedSpans;
    bool m_seeded = false;
    QStringList m_items;
    QList<int> m_spans;
    QStringList m_latest;
    QStringList m_pendingItems;
    QList<int> m_pendingSpans;
    QList<double> m_pendingHeights;
    QList<int> m_order;
    QList<double> m_heights;
    QList<QPointF> m_positions;
    QList<double> m_widths;
    double m_gridHeight = 0;
    int m_columns = 8;
    double m_spacing = 14;
    double m_gridWidth = 0;
    int m_dragIndex = -1;
    int m_currentSlot = -1;
    bool m_dropping = false;
    QPointF m_heldSlot;
    int m_hoverDelay = 300;
    Debouncer* m_debouncer = nullptr;
    // Items deleted whose slide still runs.
    QList<int> m_removing;
    QTimer* m_removal = nullptr;
};

} // namespace vantorel
