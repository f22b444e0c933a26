// When the objects that a container lets go of are destroyed: by the time the frame's call that let them go returns
// to the engine at the latest, also when the container is never used again.
#include "include/Tracked.as"

class Boss {
    Tracked mark;
}

Array<Boss@> bosses = {Boss(), Boss()};
Array<Boss> team = {Boss(), Boss()};
Vector<Boss@> guards = {Boss()};
Map<int, Boss@> posts = {{1, Boss()}};
weakref<Boss> formerBoss, formerMember, formerGuard, formerPost;

/// Copies a member of the team, and lets a deeper call remove it meanwhile.
void removeFromTeam() {
    team.removeAt(0);
}

void test() {
    afterFrames(1, function() {
        // Each index holds the old object until the engine has stored the new handle, but none of these containers
        // is used again.
        @formerBoss = bosses[0];
        @bosses[0] = null;
        @formerGuard = guards[0];
        @guards[0] = null;
        @formerPost = posts[1];
        @posts[1] = Boss();
        check(formerBoss.get() !is null, "a replaced object lives on while the frame's call runs");

        Boss copy = team[0];
        @formerMember = team[0];
        removeFromTeam();
        check(formerMember.get() !is null, "a removed element lives on while a copy of it may be made");
    });
    afterFrames(2, function() {
        check(formerBoss.get() is null, "the object that a store replaced in an array is gone by the next frame");
        check(formerGuard.get() is null, "the object that a store replaced in a vector is gone by the next frame");
        check(formerPost.get() is null, "the object that a store replaced in a map is gone by the next frame");
        check(formerMember.get() is null, "an element removed one call deeper is gone by the next frame");
        checkEqual(bosses.length(), 2, "the bosses");
        checkEqual(team.length(), 1, "the team");
        checkEqual(alive, 3, "the objects that the containers still hold");
    });
}
