#pragma once

class TContainers;
class TPackingList;

// Moves the load of each container whose weight lies off the CTU Code's
// guidance (centre of gravity more than 5 % of the length from the middle, or
// more than 60 % of the weight in one half) along the length as one block,
// towards the middle as far as the free length allows. Every package keeps
// its place relative to the others, so supports, stacks and the unloading
// order stay as they were. Returns the containers moved.
int BalanceAlongLength(TPackingList &list, TContainers &containers);
