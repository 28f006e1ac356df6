#pragma once

class TContainers;
class TPackingList;

// Moves the load of each container whose weight lies off the CTU Code's
// guidance (centre of gravity more than 5 % of the length from the middle, or
// more than 60 % of the weight in one half) along the length as one block,
// towards the middle as far as the free length allows; every package keeps
// its place relative to the others, so supports, stacks and the unloading
// order stay as they were. Where that is not enough and the container goes to
// one stop, the load's cross slices (cut where no package crosses) change
// places, the heaviest towards the middle, when that brings the centre of
// gravity nearer the middle. Returns the containers whose weight was off the guidance.
int BalanceAlongLength(TPackingList &list, TContainers &containers);
