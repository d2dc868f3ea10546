/*
 * Runs TBRKStringList through its public calls and compares what comes back with literal entries,
 * expected bytes or an order computed separately. A test usually fills a list through Fill or
 * FillNumbers, changes it, and reads it back through Entries, Multiset or the list's own
 * accessors; table tests repeat this per row under a SCOPED_TRACE that names the row. Some sort
 * and save tests also set switches that live outside the list, the processor count and the write
 * fault, and these must be put back before the next test runs. Comparison callbacks may run on
 * worker threads, so the counters they touch there are atomic.
 */
#include "BRK.Classes.StringList.h"

#include "BRK.Exceptions.h"
#include "BRK.Utils.FileSystem.Streams.h"
#include "BRK.Utils.Stream.h"
#include "BRK.Utils.Strings.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <QThread>

#include <algorithm>
#include <atomic>
#include <mutex>
#include <random>
#include <set>
#include <stdexcept>
#include <vector>

namespace {

// AssignTo writes into a list the caller supplies; returning it by value lets EXPECT_EQ compare
// and print the whole content at once. Object values are not part of the result, so tests that
// care about them read Objects separately.
QStringList Entries(const TBRKStringList &list)
{
    QStringList result;
    list.AssignTo(result);
    return result;
}

void Fill(TBRKStringList &list, const QStringList &strings)
{
    // Clearing first keeps entries of an earlier Fill on the same list out of the next check.
    // Settings stay: RemoveAndRemoveDuplicates turns IgnoreCase off before a Fill and relies on it
    // afterwards.
    list.Clear();
    list.AddStrings(strings);
}

// Sorts behave as on a machine with the given processor count for one scope.
class ProcessorCount {
public:
    // The object has to be a named local. An unnamed temporary would be destroyed at the end of
    // its own statement, before the sort it is meant to influence.
    explicit ProcessorCount(int processors) { BRKSetSortProcessorCountForTesting(processors); }
    // Passes 0, not the number that was set before, so these scopes do not nest: leaving an inner
    // one would also drop the outer one's number. Being a destructor, it runs even when a failed
    // ASSERT returns from the test early.
    ~ProcessorCount() { BRKSetSortProcessorCountForTesting(0); }
};

// Counts the notifications a derived list (the INI section) receives and
// checks that every change happens inside a batch.
class TCountingList : public TBRKStringList {
public:
    // The depth at the moment of the call decides: zero means the change was reported while no
    // batch was open. Such calls are only counted here, and the test decides which operations may
    // do that.
    void Changed() override
    {
        ++changed;
        if (depth == 0)
            ++changedOutsideBatch;
    }
    // Counting instead of setting a flag lets batches nest. A change made inside another change
    // still sees a depth above zero, and balanced calls end at zero.
    void BeginUpdate() override { ++depth; }
    void EndUpdate() override { --depth; }

    // Tests set this and changedOutsideBatch back to zero after filling the list, so that the
    // numbers describe one operation. They leave depth alone, because it must return to zero by
    // itself.
    int changed = 0;
    int changedOutsideBatch = 0;
    int depth = 0;
};

// Compares instead of subtracting, since the objects are pointer-sized and a difference cut down
// to int could lose its sign. Strings are ignored, so two entries with the same number are equal
// to a sort.
int CompareNumbers(const TBRKStringListItem &a, const TBRKStringListItem &b)
{
    return a.Object < b.Object ? -1 : a.Object > b.Object ? 1 : 0;
}

// A list whose object values are a random permutation-with-repeats; the
// strings spell the value so that a lost or duplicated entry shows.
void FillNumbers(TBRKStringList &list, qsizetype count, unsigned seed)
{
    // A fixed seed yields the same entries on each run, so a failing sort can be repeated.
    std::mt19937 random(seed);
    // Both bounds are inclusive. With count 100 the values lie between 0 and 50, so 100 entries
    // cannot all differ and the sort must deal with equal keys.
    std::uniform_int_distribution<qintptr> value(0, count / 2);
    list.Clear();
    for (qsizetype i = 0; i < count; ++i) {
        const qintptr v = value(random);
        list.Add(QString::number(v), v);
    }
}

// Joins string and object into one key such as "7#7", so an entry that ended up with another's
// object counts as a difference. The multiset keeps repeats but forgets positions: it shows
// whether an entry was lost or doubled and says nothing about the order.
std::multiset<QString> Multiset(const TBRKStringList &list)
{
    std::multiset<QString> result;
    for (qsizetype i = 0; i < list.Count(); ++i)
        result.insert(list.Strings(i) + u'#' + QString::number(list.Objects(i)));
    return result;
}

} // namespace

TEST(StringList, NewListDefaultsAndCaseInsensitiveIndexOf)
{
    TBRKStringList list;
    EXPECT_EQ(list.NameValueSeparator(), u'=');
    EXPECT_TRUE(list.IgnoreCase());
    EXPECT_EQ(list.Count(), 0);
    list.Add("abc");
    list.Add("ABC");
    // While case is ignored, "abc" at index 0 already matches and the first match wins. With case
    // respected, the same search has to pass over it and find index 1.
    EXPECT_EQ(list.IndexOf(u"ABC"), 0);
    list.SetIgnoreCase(false);
    EXPECT_EQ(list.IndexOf(u"ABC"), 1);
    EXPECT_EQ(list.IndexOf(u"abcd"), -1);

    // The second argument decides whether the text is split into lines. With false, the line break
    // stays inside a single entry.
    TBRKStringList split("a\r\nb", true);
    EXPECT_EQ(Entries(split), (QStringList{"a", "b"}));
    TBRKStringList whole("a\r\nb", false);
    EXPECT_EQ(Entries(whole), (QStringList{"a\r\nb"}));
}

TEST(StringList, SetTextSplitsAtEveryKindOfLineBreak)
{
    struct Case {
        QString text;
        QStringList lines;
    };
    const Case cases[] = {
        {"", {}},
        {"abc", {"abc"}},
        {"\r\n", {""}},
        {"\u2028", {""}},
        {"a\r\n\r\nb", {"a", "", "b"}},
        {"a\r\n\r\nb\r\n", {"a", "", "b"}},
        {"a\rb", {"a", "b"}},
        {"a\nb", {"a", "b"}},
        {"a\u2028b", {"a", "b"}},
        {"a\u2028\rb", {"a", "b"}},
        {"a\u2028\nb", {"a", "b"}},
        {"a\u2028\r\nb", {"a", "b"}},
        // Pairs the rule does not join end two lines each.
        {"a\n\rb", {"a", "", "b"}},
        {"a\r\rb", {"a", "", "b"}},
        {"a\n\nb", {"a", "", "b"}},
        {"a\r\n\u2028b", {"a", "", "b"}},
        {"a\u2028\u2028b", {"a", "", "b"}},
        {"a\r\n\nb", {"a", "", "b"}},
        {"\r\n\r\n", {"", ""}},
        {" a \r\n\tb\t", {" a ", "\tb\t"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        TBRKStringList list;
        // An entry that was there before shows whether SetText replaces the content or adds to it.
        list.Add("old");
        list.SetText(c.text);
        EXPECT_EQ(Entries(list), c.lines);
        // Joining and splitting again gives the same entries.
        TBRKStringList again;
        // Text ends each entry with CR LF, whatever break the source used. An empty entry at the
        // end therefore survives: {"", ""} becomes two CR LF pairs and splits into two entries
        // again.
        again.SetText(list.Text());
        EXPECT_EQ(Entries(again), c.lines);
    }
}

TEST(StringList, TextAndDelimitedText)
{
    TBRKStringList list;
    EXPECT_EQ(list.Text(), "");
    EXPECT_EQ(list.GetDelimitedText(u"|", true), "");
    Fill(list, {"a", "b"});
    EXPECT_EQ(list.Text(), "a\r\nb\r\n");
    // The flag asks for a delimiter after the last entry as well. Text behaves like the variant
    // with true and CR LF as delimiter, which is why a list with one empty entry gives "\r\n" and
    // not an empty text.
    EXPECT_EQ(list.GetDelimitedText(u"|", false), "a|b");
    EXPECT_EQ(list.GetDelimitedText(u"|", true), "a|b|");
    EXPECT_EQ(list.GetDelimitedText(u", ", false), "a, b");
    Fill(list, {""});
    EXPECT_EQ(list.Text(), "\r\n");
}

TEST(StringList, NamesAndValuesOfOneEntry)
{
    struct Case {
        QString line;
        QChar separator;
        QString name;
        QString value;
    };
    // The first separator splits the line, so "x=y=z" has the name x and the value y=z. Without a
    // separator the name is empty and the whole line is the value; by name alone, "abc" therefore
    // looks the same as a line that starts with the separator.
    const Case cases[] = {
        {"abc", u'=', "", "abc"}, {"x=y=z", u'=', "x", "y=z"}, {"=v", u'=', "", "v"},
        {"k=", u'=', "k", ""},    {"k:v=w", u':', "k", "v=w"}, {"k=v", u':', "", "k=v"},
        {"", u'=', "", ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.line.toStdString());
        TBRKStringList list;
        list.SetNameValueSeparator(c.separator);
        list.Add(c.line);
        EXPECT_EQ(list.Names(0), c.name);
        EXPECT_EQ(list.ValueFromIndex(0), c.value);
    }
}

TEST(StringList, IndexOfNameFindsTheLastEntryOfAName)
{
    TBRKStringList list;
    Fill(list, {"a=1", "A=2", "ab=3", "b"});
    // With case ignored, both "a=1" and "A=2" carry the name and the later one wins, the opposite
    // of IndexOf, which returns the first match. Values reads the same entry and gives "2".
    EXPECT_EQ(list.IndexOfName(u"a"), 1);
    EXPECT_EQ(list.Values(u"a"), "2");
    EXPECT_EQ(list.IndexOfName(u"AB"), 2);
    EXPECT_EQ(list.IndexOfName(u"b"), -1); // no separator
    EXPECT_EQ(list.IndexOfName(u"abc"), -1);
    EXPECT_EQ(list.Values(u"missing"), "");
    list.SetIgnoreCase(false);
    EXPECT_EQ(list.IndexOfName(u"a"), 0);

    // Case is respected by now, so the name leads to entry 0 and that line is rewritten in place.
    // A name that is not found is appended instead, which makes "c" the fifth entry; its value may
    // contain the separator because reading splits at the first one.
    list.SetValues(u"a", u"new");
    EXPECT_EQ(list.Strings(0), "a=new");
    list.SetValues(u"c", u"x=y");
    EXPECT_EQ(list.Count(), 5);
    EXPECT_EQ(list.Strings(4), "c=x=y");
}

TEST(StringList, OutOfRangeAccessIsHarmless)
{
    TBRKStringList list;
    Fill(list, {"a", "b", "c"});
    list.SetObject(1, 42);
    // Reading past either end gives an empty string or a zero object. The same answers come from
    // existing entries that are empty or have no object, so a caller who must tell them apart has
    // to check the index.
    EXPECT_EQ(list.Strings(5), "");
    EXPECT_EQ(list.Strings(-1), "");
    EXPECT_EQ(list.Objects(5), 0);
    EXPECT_EQ(list.Objects(1), 42);
    EXPECT_EQ(list.Item(3).String, "");
    EXPECT_EQ(list.Item(3).Object, 0);
    EXPECT_EQ(list.Names(9), "");
    EXPECT_EQ(list.ValueFromIndex(9), "");
    // With three entries, index 4 lies beyond the end for Insert, while 3 would still be valid.
    // Put, SetObject and Delete need an existing entry and already refuse 3.
    list.Insert(4, "x");
    list.Insert(-1, "x");
    list.Put(3, "x");
    list.Put(-1, "x");
    list.SetObject(3, 7);
    list.Delete(3);
    list.Delete(-1);
    EXPECT_EQ(Entries(list), (QStringList{"a", "b", "c"}));

    // Inserting at an index equal to Count appends. The next insertion at 0 moves each entry up by
    // one, so the object 9 is then found at index 4 instead of 3.
    list.Insert(3, "d", 9);
    list.Insert(0, "z");
    EXPECT_EQ(Entries(list), (QStringList{"z", "a", "b", "c", "d"}));
    EXPECT_EQ(list.Objects(4), 9);
    list.Put(1, "A");
    EXPECT_EQ(list.Strings(1), "A");
}

TEST(StringList, DeleteRange)
{
    struct Case {
        qsizetype index;
        qsizetype count;
        bool deleted;
        QStringList rest;
    };
    // A range must fit completely: index 1 with count 3 would end at 4 in a list of three, and the
    // call refuses it as a whole instead of deleting the two entries that exist. A count of zero
    // also reports false.
    const Case cases[] = {
        {-1, 1, false, {"a", "b", "c"}},
        {3, 1, false, {"a", "b", "c"}},
        {0, 0, false, {"a", "b", "c"}},
        {1, -1, false, {"a", "b", "c"}},
        {1, 3, false, {"a", "b", "c"}},
        {1, 2, true, {"a"}},
        {0, 3, true, {}},
        {1, 1, true, {"a", "c"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.index << ", " << c.count);
        TBRKStringList list;
        list.Add("a", 1);
        list.Add("b", 2);
        list.Add("c", 3);
        EXPECT_EQ(list.Delete(c.index, c.count), c.deleted);
        EXPECT_EQ(Entries(list), c.rest);
    }
    TBRKStringList list;
    list.Add("a", 1);
    list.Add("b", 2);
    list.Add("c", 3);
    // Objects have to move down together with their strings; comparing entries alone would not
    // notice if they stayed behind.
    list.Delete(0);
    EXPECT_EQ(list.Objects(0), 2);
    EXPECT_EQ(list.Objects(1), 3);
}

TEST(StringList, CapacityGrowsInSteps)
{
    TBRKStringList list;
    std::vector<qsizetype> capacities;
    for (int i = 0; i < 120; ++i) {
        list.Add("x");
        // Records a capacity when it differs from the last one seen, so the vector holds the
        // growth steps and not 120 readings.
        if (capacities.empty() || capacities.back() != list.Capacity())
            capacities.push_back(list.Capacity());
    }
    // +4 up to 8, +16 up to 64, then a quarter.
    EXPECT_EQ(capacities, (std::vector<qsizetype>{4, 8, 12, 28, 44, 60, 76, 95, 118, 147}));

    // A request below the number of entries is raised to that number, so no entry is cut off: 10
    // becomes 120, which also gives up the spare room of the 147 reached before.
    list.SetCapacity(10);
    EXPECT_EQ(list.Capacity(), 120);
    list.SetCapacity(500);
    EXPECT_EQ(list.Capacity(), 500);
    list.Clear();
    EXPECT_EQ(list.Capacity(), 0);

    // Adding a whole list reserves exactly what it needs; ten single calls to Add would have ended
    // at 12. SetText sizes the list to its three lines in the same way.
    list.AddStrings(QStringList(10, "x"));
    EXPECT_EQ(list.Capacity(), 10);
    list.SetText(u"a\nb\nc");
    EXPECT_EQ(list.Capacity(), 3);
}

TEST(StringList, ChangesAreReportedInsideBatches)
{
    struct Case {
        const char *name;
        std::function<void(TBRKStringList &)> change;
        int changed; // -1: at least once
    };
    // Each operation gets a fresh list holding b, a, b, so the indexes used here exist and
    // RemoveDuplicates has something to remove. SetObject and IndexOf expect zero, since neither
    // counts as a change of the list.
    const Case cases[] = {
        {"Add", [](TBRKStringList &l) { l.Add("x"); }, 1},
        {"Insert", [](TBRKStringList &l) { l.Insert(1, "x"); }, 1},
        {"Put", [](TBRKStringList &l) { l.Put(0, "x"); }, 1},
        {"Delete", [](TBRKStringList &l) { l.Delete(0); }, 1},
        {"DeleteRange", [](TBRKStringList &l) { l.Delete(0, 2); }, 1},
        {"Clear", [](TBRKStringList &l) { l.Clear(); }, 1},
        {"SetText", [](TBRKStringList &l) { l.SetText(u"a\nb"); }, -1},
        {"AddStrings",
         [](TBRKStringList &l) {
             l.AddStrings({"x", "y"});
         },
         1},
        {"SetValues", [](TBRKStringList &l) { l.SetValues(u"k", u"v"); }, 1},
        {"RemoveDuplicates", [](TBRKStringList &l) { l.RemoveDuplicates(); }, 1},
        {"Sort", [](TBRKStringList &l) { l.Sort(); }, 1},
        {"SortLogical", [](TBRKStringList &l) { l.SortLogical(); }, 1},
        {"SortCustom", [](TBRKStringList &l) { l.Sort(CompareNumbers, false); }, 1},
        {"Assign",
         [](TBRKStringList &l) {
             TBRKStringList other("p\nq", true);
             l.Assign(other);
         },
         -1},
        {"SetObject", [](TBRKStringList &l) { l.SetObject(0, 5); }, 0},
        {"IndexOf", [](TBRKStringList &l) { l.IndexOf(u"b"); }, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        TCountingList list;
        // Filling reports changes too, so the counters go back to zero before the operation under
        // test.
        list.AddStrings({"b", "a", "b"});
        list.changed = 0;
        list.changedOutsideBatch = 0;
        c.change(list);
        if (c.changed < 0)
            EXPECT_GE(list.changed, 1);
        else
            EXPECT_EQ(list.changed, c.changed);
        EXPECT_EQ(list.depth, 0);
        // Put and SetValues are left out of this check; for them the number of reports and the
        // balanced depth are what is tested.
        if (std::string(c.name) != "Put" && std::string(c.name) != "SetValues") {
            EXPECT_EQ(list.changedOutsideBatch, 0);
        }
    }
}

TEST(StringList, RemoveAndRemoveDuplicates)
{
    TBRKStringList list;
    list.Add("b", 1);
    list.Add("B", 2);
    list.Add("a", 3);
    list.Add("b", 4);
    // The first entry of each group stays, with its own object and in its old place, and the
    // result is the number removed. Here "B" and the second "b" go, leaving the objects 1 and 3.
    EXPECT_EQ(list.RemoveDuplicates(), 2);
    EXPECT_EQ(Entries(list), (QStringList{"b", "a"}));
    EXPECT_EQ(list.Objects(0), 1);
    EXPECT_EQ(list.Objects(1), 3);

    // Remove returns the index at which the entry was found, or -1 if there was none, and not a
    // success flag: a hit on the first entry would return 0.
    EXPECT_EQ(list.Remove(u"A"), 1);
    EXPECT_EQ(list.Remove(u"zzz"), -1);
    EXPECT_EQ(Entries(list), (QStringList{"b"}));

    list.SetIgnoreCase(false);
    Fill(list, {"b", "B", "b"});
    EXPECT_EQ(list.RemoveDuplicates(), 1);
    EXPECT_EQ(Entries(list), (QStringList{"b", "B"}));
}

TEST(StringList, AssignCopiesStringsAndObjects)
{
    TBRKStringList source;
    source.Add("a", 1);
    source.Add("b", 2);
    TBRKStringList target;
    target.Add("old");
    target.Assign(source);
    EXPECT_EQ(Entries(target), (QStringList{"a", "b"}));
    EXPECT_EQ(target.Objects(1), 2);
    // Assigning a list to itself must keep its content. Clearing the target before reading the
    // source would empty both, as they are the same object.
    target.Assign(target);
    EXPECT_EQ(target.Count(), 2);
}

TEST(StringList, SortsSmallLists)
{
    TBRKStringList list;
    Fill(list, {"Key10=", "key2=", "Key1="});
    // By plain characters "Key10=" would come before "key2=". Here the digits compare as numbers,
    // 1, 2, 10, and the differing case of the K plays no part.
    list.SortLogical();
    EXPECT_EQ(Entries(list), (QStringList{"Key1=", "key2=", "Key10="}));

    // Case-sensitive: a and A are never equal, but stay next to each other
    // in the locale's order.
    Fill(list, {"b", "A", "a", "B", "a", "A"});
    list.Sort();
    EXPECT_NE(CompareStrings(u"a", u"A", false), 0);
    const QStringList sorted = Entries(list);
    for (qsizetype i = 1; i < sorted.size(); ++i)
        EXPECT_LE(CompareStrings(sorted[i - 1], sorted[i], false), 0) << i;
    // Lower-casing leaves open which of a and A the locale puts first; the check is that the four
    // of them come before both forms of b.
    EXPECT_EQ(sorted.mid(0, 4).join("").toLower(), "aaaa");

    list.Clear();
    list.Add("three", 3);
    list.Add("one", 1);
    list.Add("two", 2);
    list.Sort(CompareNumbers, false);
    EXPECT_EQ(Entries(list), (QStringList{"one", "two", "three"}));
    // Sorting by text after sorting by number shows that the objects travel with their strings:
    // "three" moves to index 1 and brings its 3 along.
    list.Sort();
    EXPECT_EQ(Entries(list), (QStringList{"one", "three", "two"}));
    EXPECT_EQ(list.Objects(1), 3);

    TBRKStringList empty;
    empty.Sort();
    EXPECT_EQ(empty.Count(), 0);
}

TEST(StringList, ParallelChunkCount)
{
    struct Case {
        int processors;
        qsizetype count;
        bool allowed;
        qsizetype chunks;
    };
    // More than one chunk needs permission, at least two processors and over 100 entries: 16
    // processors with 100 entries still give 1. Two or three processors give 8 chunks, four or
    // more give 16, and the rows for 15 and 64 show no further rise.
    const Case cases[] = {
        {1, 100000, true, 1},   {2, 100000, true, 8}, {3, 101, true, 8},
        {4, 101, true, 16},     {15, 5000, true, 16}, {16, 100, true, 1},
        {16, 100000, false, 1}, {2, 100, true, 1},    {64, 1000000, true, 16},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.processors << " processors, " << c.count);
        ProcessorCount processors(c.processors);
        EXPECT_EQ(TBRKStringList::ParallelChunkCount(c.count, c.allowed), c.chunks);
    }
}

TEST(StringList, ParallelSortRunsOnWorkersOnlyAboveTheThreshold)
{
    ProcessorCount processors(4);
    for (const qsizetype count : {qsizetype(100), qsizetype(101)}) {
        SCOPED_TRACE(count);
        TBRKStringList list;
        FillNumbers(list, count, 7);
        const Qt::HANDLE caller = QThread::currentThreadId();
        std::atomic<int> onWorkers{0};
        // Captures by reference are fine even with workers, because the counter is read after Sort
        // has returned. One list sits exactly on the threshold and one just above it, so the
        // single check after the sort covers both outcomes.
        list.Sort(
            [&](const TBRKStringListItem &a, const TBRKStringListItem &b) {
                if (QThread::currentThreadId() != caller)
                    ++onWorkers;
                return CompareNumbers(a, b);
            },
            true);
        EXPECT_EQ(onWorkers > 0, count > 100);
    }
}

TEST(StringList, ParallelSortEqualsSequentialForEveryChunkLayout)
{
    // Uneven chunks (Count % N != 0), odd run counts in the merge passes and
    // both chunk counts.
    for (const int processors : {1, 2, 4}) {
        // By the ParallelChunkCount table these processor counts mean 1, 8 and 16 chunks. None of
        // the sizes divides evenly by 8 or 16: 101 leaves 5 over in both cases, 1001 and 12345
        // leave 1 and 9.
        for (const qsizetype count : {qsizetype(101), qsizetype(1001), qsizetype(12345)}) {
            SCOPED_TRACE(testing::Message() << processors << " processors, " << count);
            ProcessorCount forced(processors);
            TBRKStringList list;
            FillNumbers(list, count, unsigned(count));
            std::vector<qintptr> expected;
            for (qsizetype i = 0; i < count; ++i)
                expected.push_back(list.Objects(i));
            // Equal numbers have equal strings here, so the sorted order is unique in content. The
            // position-by-position check therefore holds whether or not the sort keeps equal
            // entries in their original order.
            std::sort(expected.begin(), expected.end());
            list.Sort(CompareNumbers, true);
            ASSERT_EQ(list.Count(), count);
            for (qsizetype i = 0; i < count; ++i) {
                ASSERT_EQ(list.Objects(i), expected[size_t(i)]) << i;
                ASSERT_EQ(list.Strings(i), QString::number(expected[size_t(i)])) << i;
            }
        }
    }
}

TEST(StringList, ParallelSortLogicalOfALargeListMatchesAReferenceSort)
{
    std::mt19937 random(2024);
    std::uniform_int_distribution<int> section(0, 40);
    std::uniform_int_distribution<int> key(0, 100000);
    // One value in four selects upper case, so about a quarter of the lines differ from their
    // neighbours in case as well. Ignoring it must not disturb the order of the section and key
    // numbers.
    std::uniform_int_distribution<int> letterCase(0, 3);
    QStringList lines;
    const int count = 200000;
    lines.reserve(count);
    for (int i = 0; i < count; ++i) {
        QString line = QStringLiteral("Section%1\\Key%2=value").arg(section(random)).arg(key(random));
        if (letterCase(random) == 0)
            line = line.toUpper();
        lines.append(line);
    }
    TBRKStringList list;
    list.AddStrings(lines);
    list.SortLogical();

    std::vector<QString> reference(lines.begin(), lines.end());
    std::sort(reference.begin(), reference.end(),
              [](const QString &a, const QString &b) { return CompareLogical(a, b, true) < 0; });
    ASSERT_EQ(list.Count(), count);
    // Lines that differ only in case compare equal and may end in either order.
    for (qsizetype i = 0; i < count; ++i)
        ASSERT_EQ(CompareLogical(list.Strings(i), reference[size_t(i)], true), 0) << i;
    // The loop above accepts a line in another case at any position, so it cannot tell whether a
    // line was replaced by such a twin. Sorting both sides by QString's own case-sensitive order
    // and comparing them closes that gap.
    std::vector<QString> sortedStrings(reference.begin(), reference.end());
    std::vector<QString> result;
    for (qsizetype i = 0; i < count; ++i)
        result.push_back(list.Strings(i));
    std::sort(sortedStrings.begin(), sortedStrings.end());
    std::sort(result.begin(), result.end());
    EXPECT_EQ(result, sortedStrings);
}

TEST(StringList, ComparisonThrowingOnAWorkerLosesNoEntry)
{
    ProcessorCount processors(4);
    // Throw from the first comparison on, during the chunk sorts, and late
    // enough to hit the merges.
    for (const int throwAfter : {0, 500, 40000, 60000, 80000}) {
        SCOPED_TRACE(throwAfter);
        TBRKStringList list;
        FillNumbers(list, 5000, 11);
        const std::multiset<QString> before = Multiset(list);
        std::atomic<int> calls{0};
        // A sort that may run in parallel keeps the exception to itself, so the caller sees a
        // normal return. What is promised is that the entries are still there, not that they are
        // sorted.
        EXPECT_NO_THROW(list.Sort(
            [&](const TBRKStringListItem &a, const TBRKStringListItem &b) {
                // The counter is shared by the workers, hence atomic. Once the limit is reached,
                // further calls throw as well, so several workers can fail in the same sort.
                if (calls++ >= throwAfter)
                    throw std::runtime_error("comparison failed");
                return CompareNumbers(a, b);
            },
            true));
        EXPECT_EQ(Multiset(list), before);
    }
}

TEST(StringList, ComparisonThrowingInASequentialSortPropagates)
{
    TCountingList list;
    FillNumbers(list, 50, 3);
    const std::multiset<QString> before = Multiset(list);
    // Without parallel sorting the exception does reach the caller. Depth must still come back to
    // zero, so EndUpdate has to run while the exception passes through.
    EXPECT_THROW(list.Sort([](const TBRKStringListItem &,
                              const TBRKStringListItem &) -> int { throw EBRKError("comparison failed"); },
                           false),
                 EBRKError);
    EXPECT_EQ(list.depth, 0);
    EXPECT_EQ(Multiset(list), before);
}

TEST(StringList, BrokenComparisonStaysInsideTheList)
{
    // Claims every entry is less than any other, itself included.
    TBRKStringList list;
    FillNumbers(list, 300, 5);
    const std::multiset<QString> before = Multiset(list);
    // std::sort may read outside its range when given an order this inconsistent, so the list's
    // sort must keep to its bounds by itself. No order is expected afterwards, just the same
    // entries. The second call allows workers, whose use is left to the machine.
    list.Sort([](const TBRKStringListItem &, const TBRKStringListItem &) { return -1; }, false);
    list.Sort([](const TBRKStringListItem &, const TBRKStringListItem &) { return 1; }, true);
    EXPECT_EQ(Multiset(list), before);
}

TEST(StringList, SaveToStreamWritesMarkAndText)
{
    struct Case {
        const TBRKEncoding *encoding;
        QByteArray bytes;
    };
    // Without an encoding the text is written as UTF-16 with its byte order mark; UTF-8 gets a
    // mark too and ANSI none. The UTF-8 literal is split after \xBF because the following "a" is a
    // hexadecimal digit and would otherwise become part of the escape.
    const Case cases[] = {
        {nullptr, QByteArray("\xFF\xFE", 2) + TestSupport::Utf16LE("a\r\n\u00E4\r\n")},
        {TBRKEncoding::UTF8(), QByteArray("\xEF\xBB\xBF"
                                          "a\r\n\xC3\xA4\r\n")},
        {TBRKEncoding::Ansi(), QByteArray("a\r\n\xE4\r\n")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.encoding ? c.encoding->CodePage() : 0);
        TBRKStringList list;
        Fill(list, {"a", "\u00E4"});
        TBRKMemoryStream stream;
        list.SaveToStream(stream, c.encoding);
        EXPECT_EQ(stream.Bytes(), c.bytes);

        TBRKStringList loaded;
        // Saving leaves the position behind the last byte written, so loading without going back
        // would find nothing.
        stream.SetPosition(0);
        loaded.LoadFromStream(stream, c.encoding);
        EXPECT_EQ(Entries(loaded), (QStringList{"a", "\u00E4"}));
    }
}

TEST(StringList, LoadFromStreamUsesTheDefaultOnlyWithoutMark)
{
    const QByteArray utf8("x\xC3\xA4");
    TBRKStringList list;
    TBRKMemoryStream plain(utf8);
    list.LoadFromStream(plain, TBRKEncoding::UTF8());
    EXPECT_EQ(list.Strings(0), "x\u00E4");
    TBRKMemoryStream ansi(utf8);
    // A null encoding means ANSI when loading unmarked bytes, unlike saving, where it means
    // UTF-16. The two bytes of one UTF-8 letter thus turn into two characters. Loading what was
    // saved with null still works, because the mark decides.
    list.LoadFromStream(ansi, nullptr);
    EXPECT_EQ(list.Strings(0), "x\u00C3\u00A4");
    TBRKMemoryStream marked(QByteArray("\xFF\xFE", 2) + TestSupport::Utf16LE("u\r\nv"));
    list.LoadFromStream(marked, TBRKEncoding::UTF8());
    EXPECT_EQ(Entries(list), (QStringList{"u", "v"}));
}

TEST(StringList, FilesAndResources)
{
    TestSupport::TempDir dir;
    TBRKStringList list;
    Fill(list, {"keep", "these"});
    // A failed load reports false and must not clear the list first; the entries are checked after
    // three failures.
    EXPECT_FALSE(list.LoadFromFile(dir.File("missing.txt")));
    EXPECT_FALSE(list.LoadFromResource(":/no/such/resource"));
    EXPECT_FALSE(list.LoadFromResource(dir.File("missing.txt")));
    EXPECT_EQ(Entries(list), (QStringList{"keep", "these"}));

    const QString fileName = dir.File("list.txt");
    ASSERT_TRUE(list.SaveToFile(fileName));
    EXPECT_EQ(TestSupport::ReadBytes(fileName),
              QByteArray("\xFF\xFE", 2) + TestSupport::Utf16LE("keep\r\nthese\r\n"));
    EXPECT_FALSE(list.SaveToFile(dir.File("no/such/folder/list.txt")));

    TBRKStringList loaded;
    EXPECT_TRUE(loaded.LoadFromFile(fileName));
    EXPECT_EQ(Entries(loaded), (QStringList{"keep", "these"}));

    TestSupport::WriteBytes(dir.File("icons.txt"), "English=icon1\r\nGerman=icon2");
    // LoadFromResource also takes an ordinary file path. The lookup of "german" finds "German"
    // because a new list ignores case.
    EXPECT_TRUE(loaded.LoadFromResource(dir.File("icons.txt")));
    EXPECT_EQ(loaded.Values(u"german"), "icon2");
}

TEST(StringList, FailedSaveLeavesTheFileAsItWas)
{
    TestSupport::TempDir dir;
    const QString fileName = dir.File("list.txt");
    TestSupport::WriteBytes(fileName, "previous");
    TBRKStringList list;
    Fill(list, QStringList(1000, "a line that is long enough to reach the fault"));
    // The fault stays set until it is taken back with -1. EXPECT_THROW is used because a failed
    // ASSERT would leave the test before that line and let the fault reach later saves.
    BRKSetWriteFaultForTesting(100);
    EXPECT_THROW(list.SaveToFile(fileName), EBRKStreamError);
    BRKSetWriteFaultForTesting(-1);
    EXPECT_EQ(TestSupport::ReadBytes(fileName), "previous");
}
