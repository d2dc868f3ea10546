#include "BRK.Classes.StringList.h"

#include "BRK.Utils.FileSystem.Streams.h"
#include "BRK.Utils.Stream.h"
#include "BRK.Utils.Strings.h"

#include <QFile>
#include <QThread>
#include <QThreadPool>

#include <algorithm>
#include <atomic>
#include <latch>
#include <utility>

#if defined(__SANITIZE_THREAD__)
#define OBLU_THREAD_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(thread_sanitizer)
#define OBLU_THREAD_SANITIZER 1
#endif
#endif
#ifdef OBLU_THREAD_SANITIZER
#include <thread>
#include <vector>
#endif

namespace {

using TItem = TBRKStringListItem;
using TCompare = TBRKStringListCompareProc;

constexpr char16_t LineSeparator = 0x2028;

std::atomic<int> g_processorsForTesting{0};

int ProcessorCount()
{
    const int forced = g_processorsForTesting.load(std::memory_order_relaxed);
    if (forced > 0)
        return forced;
    // Qt asks the scheduler for the processors this process may run on, so a
    // program pinned to two cores sorts like one on a two-core machine.
    return std::max(1, QThread::idealThreadCount());
}

#ifndef OBLU_THREAD_SANITIZER
// The sort workers get a pool of their own: a sort started from a task of the
// global pool must not wait for workers that can never start.
QThreadPool &SortPool()
{
    static QThreadPool pool;
    static const bool sized = [] {
        pool.setMaxThreadCount(std::max(1, QThread::idealThreadCount()));
        return true;
    }();
    Q_UNUSED(sized);
    return pool;
}
#endif

// Runs task(0) .. task(count - 1) on the sort pool and waits for all of them.
// An exception of a task ends only that task: the caller of a parallel sort
// cannot be handed an error raised on another thread halfway through.
template <class Task> void RunOnWorkers(qsizetype count, const Task &task)
{
#ifdef OBLU_THREAD_SANITIZER
    // ThreadSanitizer cannot see the hand-over inside Qt's uninstrumented
    // thread pool and would report every task. Under it the tasks run on
    // plain threads, so that what it checks is what matters here: no two
    // tasks of a step touch the same entries, and each step ends before the
    // next begins.
    std::vector<std::thread> threads;
    for (qsizetype k = 0; k < count; ++k)
        threads.emplace_back([&task, k] {
            try {
                task(k);
            } catch (...) {
            }
        });
    for (std::thread &thread : threads)
        thread.join();
#else
    std::latch done(count);
    for (qsizetype k = 0; k < count; ++k) {
        SortPool().start([&task, &done, k] {
            try {
                task(k);
            } catch (...) {
            }
            done.count_down();
        });
    }
    done.wait();
#endif
}

// In-place quicksort of items[lo..hi]. The pivot is the entry at the middle
// index and is followed to its new place when a swap moves it, so the scans
// always stop at it. Only the smaller part recurses and the larger one loops,
// which keeps the stack shallow whatever the input; the parts are disjoint,
// so the result is the same as sorting the left part first. The scans are kept
// inside the range so that a comparison that breaks the rules (says an entry is
// less than itself) gives a strange order, never a read outside the list.
void QuickSort(TItem *items, qsizetype lo, qsizetype hi, const TCompare &compare)
{
    while (lo < hi) {
        qsizetype i = lo;
        qsizetype j = hi;
        qsizetype pivot = lo + (hi - lo) / 2;
        do {
            while (i < hi && compare(items[i], items[pivot]) < 0)
                ++i;
            while (j > lo && compare(items[j], items[pivot]) > 0)
                --j;
            if (i <= j) {
                if (i != j)
                    std::swap(items[i], items[j]);
                if (pivot == i)
                    pivot = j;
                else if (pivot == j)
                    pivot = i;
                ++i;
                --j;
            }
        } while (i <= j);
        if (j - lo < hi - i) {
            if (lo < j)
                QuickSort(items, lo, j, compare);
            lo = i;
        } else {
            if (i < hi)
                QuickSort(items, i, hi, compare);
            hi = j;
        }
    }
}

// Merges the sorted runs items[lo, mid) and items[mid, hi) through the same
// range of scratch. Equal entries take the right run first (the sorts are not
// stable). When the comparison raises, the entries still in scratch are moved
// back before the error goes on, so the list never loses an entry.
void Merge(TItem *items, TItem *scratch, qsizetype lo, qsizetype mid, qsizetype hi, const TCompare &compare)
{
    std::move(items + lo, items + hi, scratch + lo);
    qsizetype left = lo;
    qsizetype right = mid;
    qsizetype out = lo;
    const auto moveRest = [&] {
        out = std::move(scratch + left, scratch + mid, items + out) - items;
        std::move(scratch + right, scratch + hi, items + out);
    };
    try {
        while (left < mid && right < hi) {
            if (compare(scratch[left], scratch[right]) < 0)
                items[out++] = std::move(scratch[left++]);
            else
                items[out++] = std::move(scratch[right++]);
        }
    } catch (...) {
        moveRest();
        throw;
    }
    moveRest();
}

// Sorts count entries in chunks chunks: each chunk on a worker, then pairs of
// neighbouring runs merged pass by pass, all merges of a pass at once.
void ParallelSort(TItem *items, qsizetype count, qsizetype chunks, const TCompare &compare)
{
    // Chunk k spans [bounds[k], bounds[k + 1]); the first count % chunks
    // chunks take one entry more.
    std::vector<qsizetype> bounds(size_t(chunks) + 1);
    const qsizetype base = count / chunks;
    const qsizetype extra = count % chunks;
    for (qsizetype k = 0; k < chunks; ++k)
        bounds[size_t(k) + 1] = bounds[size_t(k)] + base + (k < extra ? 1 : 0);

    RunOnWorkers(chunks, [&](qsizetype k) {
        QuickSort(items, bounds[size_t(k)], bounds[size_t(k) + 1] - 1, compare);
    });

    std::vector<TItem> scratch(static_cast<size_t>(count));
    while (bounds.size() > 2) {
        const qsizetype runs = qsizetype(bounds.size()) - 1;
        RunOnWorkers(runs / 2, [&](qsizetype pair) {
            const size_t first = size_t(2 * pair);
            Merge(items, scratch.data(), bounds[first], bounds[first + 1], bounds[first + 2], compare);
        });
        // The merged runs end at every second boundary; an odd last run
        // waits for the next pass as it is.
        std::vector<qsizetype> merged;
        merged.reserve(size_t(runs / 2 + 2));
        for (size_t b = 0; b < bounds.size(); b += 2)
            merged.push_back(bounds[b]);
        if (merged.back() != bounds.back())
            merged.push_back(bounds.back());
        bounds = std::move(merged);
    }
}

// Calls onLine(offset, length) for every line. The break after a line is
// read before onLine runs, which may overwrite it (a shared text's NUL).
template <class OnLine> void SplitLines(QStringView text, const OnLine &onLine)
{
    const qsizetype length = text.size();
    qsizetype start = 0;
    qsizetype i = 0;
    while (i < length) {
        const char16_t c = text[i].unicode();
        if (c != u'\r' && c != u'\n' && c != LineSeparator) {
            ++i;
            continue;
        }
        const qsizetype end = i;
        if (text[i].unicode() == LineSeparator)
            ++i;
        if (i < length && text[i] == u'\r')
            ++i;
        if (i < length && text[i] == u'\n')
            ++i;
        onLine(start, end - start);
        start = i;
    }
    if (start < length)
        onLine(start, length - start);
}

} // namespace

void BRKSetSortProcessorCountForTesting(int processors)
{
    g_processorsForTesting.store(std::max(0, processors), std::memory_order_relaxed);
}

TBRKSharedText::TBRKSharedText(QString text) : m_text(std::move(text))
{
    if (!m_text.data_ptr().isMutable())
        m_text = QString(m_text.constData(), m_text.size());
    if (!m_text.isEmpty())
        m_data = reinterpret_cast<char16_t *>(m_text.data());
}

QString TBRKSharedText::Slice(qsizetype offset, qsizetype length)
{
    if (length == 0)
        return QStringView(m_text).sliced(offset, 0).toString();
    // A Qt string is a reference to a shared block, a pointer into it and a
    // length: one that points into the middle of the block is as valid as
    // one at its start (Qt makes such strings itself when it removes from the
    // front), and the block goes when its last string does.
    QStringPrivate &shared = m_text.data_ptr();
    shared.d_ptr()->ref();
    if (offset + length < m_text.size())
        m_data[offset + length] = 0;
    return QString(QStringPrivate(shared.d_ptr(), m_data + offset, length));
}

QString BRKSharedTail(const QString &text, qsizetype from)
{
    const QStringView tail = QStringView(text).sliced(from);
    if (tail.isEmpty() || !text.data_ptr().isMutable())
        return tail.toString();
    // Only read through: the share makes any later change detach a copy.
    QStringPrivate &shared = const_cast<QString &>(text).data_ptr();
    shared.d_ptr()->ref();
    return QString(QStringPrivate(shared.d_ptr(), shared.data() + from, tail.size()));
}

TBRKStringList::TBRKStringList() = default;

TBRKStringList::TBRKStringList(const QString &text, bool split)
{
    if (split)
        SetText(text);
    else
        Add(text);
}

TBRKStringList::~TBRKStringList() = default;

const TBRKStringListItem &TBRKStringList::EmptyItem()
{
    static const TBRKStringListItem empty;
    return empty;
}

// Runs work between BeginUpdate and EndUpdate; EndUpdate runs also when the
// work raises, so a derived list never stays in a batch.
template <class Work> static void UpdateBatch(TBRKStringList &list, const Work &work)
{
    list.BeginUpdate();
    try {
        work();
    } catch (...) {
        list.EndUpdate();
        throw;
    }
    list.EndUpdate();
}

void TBRKStringList::AssignTo(QStringList &target) const
{
    target.clear();
    target.reserve(Count());
    for (const TItem &item : m_items)
        target.append(item.String);
}

void TBRKStringList::Assign(const TBRKStringList &source)
{
    if (&source == this)
        return;
    UpdateBatch(*this, [&] {
        Clear();
        EnsureRoom(source.Count());
        m_items.insert(m_items.end(), source.m_items.begin(), source.m_items.end());
        Changed();
    });
}

void TBRKStringList::Changed() {}

void TBRKStringList::Put(qsizetype index, const QString &text)
{
    if (index < 0 || index >= Count())
        return;
    m_items[size_t(index)].String = text;
    Changed();
}

void TBRKStringList::SetText(QStringView text)
{
    UpdateBatch(*this, [&] {
        Clear();
        qsizetype lines = 0;
        SplitLines(text, [&lines](qsizetype, qsizetype) { ++lines; });
        EnsureRoom(lines);
        // The lines share one copy of the text rather than one allocation each.
        TBRKSharedText shared(text.toString());
        SplitLines(shared.Text(), [&](qsizetype offset, qsizetype length) {
            m_items.push_back({shared.Slice(offset, length), 0});
        });
        Changed();
    });
}

void TBRKStringList::BeginUpdate() {}

void TBRKStringList::EndUpdate() {}

void TBRKStringList::LoadFromStream(TBRKStream &stream, const TBRKEncoding *encoding)
{
    SetText(ReadText(stream, encoding));
}

void TBRKStringList::SaveToStream(TBRKStream &stream, const TBRKEncoding *encoding) const
{
    WritePreamble(stream, encoding);
    WriteText(stream, Text(), encoding);
}

void TBRKStringList::Insert(qsizetype index, const QString &text, qintptr object)
{
    if (index < 0 || index > Count())
        return;
    UpdateBatch(*this, [&] {
        Grow();
        m_items.insert(m_items.begin() + index, TItem{text, object});
        Changed();
    });
}

qsizetype TBRKStringList::IndexOf(QStringView text) const
{
    for (qsizetype i = 0; i < Count(); ++i) {
        if (CompareStrings(m_items[size_t(i)].String, text, m_ignoreCase) == 0)
            return i;
    }
    return -1;
}

void TBRKStringList::Clear()
{
    UpdateBatch(*this, [&] {
        std::vector<TItem>().swap(m_items);
        Changed();
    });
}

qsizetype TBRKStringList::Add(const QString &text, qintptr object)
{
    const qsizetype index = Count();
    Insert(index, text, object);
    return index;
}

void TBRKStringList::AddStrings(const QStringList &strings)
{
    if (strings.isEmpty())
        return;
    UpdateBatch(*this, [&] {
        EnsureRoom(strings.size());
        for (const QString &text : strings)
            m_items.push_back({text, 0});
        Changed();
    });
}

void TBRKStringList::Delete(qsizetype index)
{
    Delete(index, 1);
}

bool TBRKStringList::Delete(qsizetype index, qsizetype count)
{
    if (index < 0 || index >= Count() || count <= 0 || count > Count() - index)
        return false;
    UpdateBatch(*this, [&] {
        m_items.erase(m_items.begin() + index, m_items.begin() + index + count);
        Changed();
    });
    return true;
}

void TBRKStringList::SetObject(qsizetype index, qintptr object)
{
    if (index >= 0 && index < Count())
        m_items[size_t(index)].Object = object;
}

void TBRKStringList::SetCapacity(qsizetype capacity)
{
    capacity = std::max(capacity, Count());
    if (capacity > Capacity()) {
        m_items.reserve(size_t(capacity));
    } else if (capacity < Capacity()) {
        std::vector<TItem> smaller;
        smaller.reserve(size_t(capacity));
        std::move(m_items.begin(), m_items.end(), std::back_inserter(smaller));
        m_items.swap(smaller);
    }
}

void TBRKStringList::Grow()
{
    const qsizetype capacity = Capacity();
    if (Count() < capacity)
        return;
    const qsizetype delta = capacity > 64 ? capacity / 4 : capacity > 8 ? 16 : 4;
    m_items.reserve(size_t(capacity + delta));
}

void TBRKStringList::EnsureRoom(qsizetype additional)
{
    if (Count() + additional > Capacity())
        m_items.reserve(size_t(Count() + additional));
}

qsizetype TBRKStringList::Remove(QStringView text)
{
    const qsizetype index = IndexOf(text);
    if (index >= 0)
        Delete(index);
    return index;
}

qsizetype TBRKStringList::RemoveDuplicates()
{
    qsizetype removed = 0;
    UpdateBatch(*this, [&] {
        for (qsizetype i = Count() - 1; i > 0; --i) {
            if (IndexOf(m_items[size_t(i)].String) < i) {
                Delete(i);
                ++removed;
            }
        }
    });
    return removed;
}

QString TBRKStringList::Names(qsizetype index) const
{
    const QString &text = Strings(index);
    const qsizetype separator = text.indexOf(m_nameValueSeparator);
    return separator < 0 ? QString() : text.left(separator);
}

QString TBRKStringList::ValueFromIndex(qsizetype index) const
{
    const QString &text = Strings(index);
    const qsizetype separator = text.indexOf(m_nameValueSeparator);
    return separator < 0 ? text : text.mid(separator + 1);
}

qsizetype TBRKStringList::IndexOfName(QStringView name) const
{
    const qsizetype length = name.size();
    for (qsizetype i = Count() - 1; i >= 0; --i) {
        const QString &text = m_items[size_t(i)].String;
        if (text.size() > length && text[length] == m_nameValueSeparator &&
            CompareStrings(QStringView(text).left(length), name, m_ignoreCase) == 0)
            return i;
    }
    return -1;
}

QString TBRKStringList::Values(QStringView name) const
{
    const qsizetype index = IndexOfName(name);
    return index < 0 ? QString() : ValueFromIndex(index);
}

void TBRKStringList::SetValues(QStringView name, QStringView value)
{
    QString line;
    line.reserve(name.size() + 1 + value.size());
    line.append(name).append(m_nameValueSeparator).append(value);
    const qsizetype index = IndexOfName(name);
    if (index >= 0)
        Put(index, line);
    else
        Add(line);
}

QString TBRKStringList::Text() const
{
    return GetDelimitedText(u"\r\n", true);
}

QString TBRKStringList::GetDelimitedText(QStringView delimiter, bool trailing) const
{
    if (m_items.empty())
        return {};
    qsizetype length = delimiter.size() * (Count() - (trailing ? 0 : 1));
    for (const TItem &item : m_items)
        length += item.String.size();
    QString text;
    text.reserve(length);
    for (size_t i = 0; i < m_items.size(); ++i) {
        if (i > 0)
            text.append(delimiter);
        text.append(m_items[i].String);
    }
    if (trailing)
        text.append(delimiter);
    return text;
}

bool TBRKStringList::LoadFromFile(const QString &fileName, const TBRKEncoding *encoding)
{
    const auto stream = TryOpenFileForReading(fileName);
    if (!stream)
        return false;
    LoadFromStream(*stream, encoding);
    return true;
}

bool TBRKStringList::SaveToFile(const QString &fileName, const TBRKEncoding *encoding) const
{
    const auto stream = TryCreateFileForWriting(fileName);
    if (!stream)
        return false;
    SaveToStream(*stream, encoding);
    stream->Commit();
    return true;
}

bool TBRKStringList::LoadFromResource(const QString &resourcePath)
{
    QFile file(resourcePath);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    TBRKMemoryStream stream(file.readAll());
    LoadFromStream(stream, nullptr);
    return true;
}

void TBRKStringList::Sort()
{
    SortItems([](const TItem &a, const TItem &b) { return CompareStrings(a.String, b.String, false); }, true);
}

void TBRKStringList::SortLogical()
{
    // The natural comparison is cheap enough that small sections are not
    // worth the hand-over to the workers.
    SortItems([](const TItem &a, const TItem &b) { return CompareLogical(a.String, b.String, true); },
              Count() > 1000);
}

void TBRKStringList::Sort(const TBRKStringListCompareProc &compare, bool parallel)
{
    SortItems(compare, parallel);
}

qsizetype TBRKStringList::ParallelChunkCount(qsizetype count, bool parallelAllowed)
{
    if (!parallelAllowed || count <= 100)
        return 1;
    const int processors = ProcessorCount();
    const qsizetype chunks = processors <= 1 ? 1 : processors <= 3 ? 8 : 16;
    return chunks > 1 && chunks < count ? chunks : 1;
}

void TBRKStringList::SortItems(const TBRKStringListCompareProc &compare, bool parallelAllowed)
{
    if (Count() <= 1)
        return;
    BeginUpdate();
    try {
        const qsizetype chunks = ParallelChunkCount(Count(), parallelAllowed);
        if (chunks > 1)
            ParallelSort(m_items.data(), Count(), chunks, compare);
        else
            QuickSort(m_items.data(), 0, Count() - 1, compare);
    } catch (...) {
        // A comparison raised on the calling thread: the entries are still
        // all there, only in a different order.
        Changed();
        EndUpdate();
        throw;
    }
    Changed();
    EndUpdate();
}
