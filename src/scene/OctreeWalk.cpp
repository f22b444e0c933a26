#include "scene/OctreePartition.h"

#include "core/jobs/ThreadPool.h"
#include "scene/PartitionQuery.h"

#include <algorithm>
#include <span>

namespace Zorvik {

namespace {

// Waking a pool thread costs about as much as this many shape tests, or this many calls of a filter that does the
// caller's real work.
constexpr uint32_t TESTS_PER_JOB = 4096;
constexpr uint32_t FILTER_CALLS_PER_JOB = 256;

} // namespace

/// One query of the tree. The calling thread finds the nodes that the shape reaches, which are few; their objects,
/// which are many, are then examined in jobs of about equal size.
class OctreePartition::Walk {
public:
    explicit Walk(PartitionQuery& query) : query(query) {}

    void run(const OctreePartition& start) {
        gather(start, query.shape != nullptr);
        query.tested += objectCount;
        if (!verdicts.resize(objectCount))
            return;

        const uint32_t jobCount = objectCount / (query.postFilter ? FILTER_CALLS_PER_JOB : TESTS_PER_JOB);
        if (jobCount > 1)
            examineInJobs(jobCount);
        else
            examine(candidates);
        appendResults();
    }

private:
    /// One list of one node.
    struct Candidates {
        const ObjectList* objects;
        uint32_t firstVerdict;
        bool testShape;
    };

    void gather(const OctreePartition& node, bool testShape) {
        ++query.visited;
        node.forEachList(query, [&](const ObjectList& list) {
            if (list.isEmpty())
                return;
            candidates.add({&list, objectCount, testShape});
            objectCount += list.count();
        });

        for (const auto& child : node.children) {
            if (!testShape)
                gather(*child, false);
            else if (query.shape->intersects(child->bounds))
                gather(*child, !shapeContains(child->bounds));
        }
    }

    [[nodiscard]] bool shapeContains(const AABox& box) const {
        // A sphere has no such test, and would warn at every node.
        return query.shape->getType() != ShapeType::Sphere && query.shape->contains(box);
    }

    void examine(std::span<const Candidates> share) {
        for (const Candidates& list : share) {
            bool* verdict = verdicts.data() + list.firstVerdict;
            for (const SharedPtr<Object>& object : *list.objects)
                *verdict++ = passes(query, *object, list.testShape);
        }
    }

    void examineInJobs(uint32_t jobCount) {
        ThreadPool& pool = ThreadPool::global();
        const uint32_t objectsPerJob = objectCount / std::min(jobCount, pool.getThreadCount());

        Job* chain = nullptr;
        for (const Candidates* first = candidates.begin(); first != candidates.end();) {
            const Candidates* last = first + 1;
            while (last != candidates.end() && last->firstVerdict - first->firstVerdict < objectsPerJob)
                ++last;

            Job* job = Job::calling([this, first, last] { examine({first, last}); });
            job->setNext(chain);
            chain = job;
            first = last;
        }
        pool.runAndWait(chain);
    }

    void appendResults() {
        const auto found = static_cast<uint32_t>(std::count(verdicts.begin(), verdicts.end(), true));
        query.results.reserve(query.results.count() + found);

        const bool* verdict = verdicts.data();
        for (const Candidates& list : candidates) {
            for (const SharedPtr<Object>& object : *list.objects) {
                if (*verdict++)
                    query.results.add(object);
            }
        }
    }

    PartitionQuery& query;
    ScratchArray<Candidates> candidates{query.scope};

    /// One for each object. Every job writes its own range, so none needs a lock.
    ScratchArray<bool> verdicts{query.scope};
    uint32_t objectCount = 0;
};

void OctreePartition::collect(PartitionQuery& query) const {
    Walk(query).run(*this);
}

} // namespace Zorvik
