// The readable copy of the question being asked and the live region that
// announces the screen's changes: to be filled in; nothing here yet.
export {};
