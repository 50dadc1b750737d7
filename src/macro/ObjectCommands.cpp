// The commands on objects, the pen colour and the projection, and the expression statement.
#include "macro/Animation.h"
#include "objects3d/CompoundObject.h"

// Slot numbers run from 1 to maxObjects. objectCheck and compoundCheck test this before activeSlot
// indexes the slots.
bool Animation::activeSlotInRange() const {
    return activeSlotNumber >= 1 && activeSlotNumber <= maxObjects;
}

ObjectSlot& Animation::activeSlot() {
    return slots[static_cast<std::size_t>(activeSlotNumber)];
}

void Animation::invalidObjectReference() {
    endPass();
    macroError("Invalid object reference");
}

// The object check: a selected slot holding a loaded object.
bool Animation::objectCheck() {
    if (activeSlotInRange() && activeSlot().occupied) {
        return true;
    }
    invalidObjectReference();
    return false;
}

// The compound check: the object check, and the object is a compound one.
bool Animation::compoundCheck() {
    if (activeSlotInRange() && activeSlot().occupied && activeSlot().kind == SlotKind::compound) {
        return true;
    }
    invalidObjectReference();
    return false;
}

// Called only after compoundCheck has passed: the cast relies on loadCommand having made a
// CompoundObject for SlotKind::compound.
CompoundObject& Animation::activeCompound() {
    return static_cast<CompoundObject&>(*activeSlot().object);
}

void Animation::loadCommand(SlotKind kind, const std::string& defaultSuffix) {
    // On a later pass a loaded slot is not loaded again, but its name is still read, so the cursor
    // leaves the command where the first pass left it.
    if (!firstPass && activeSlotInRange() && activeSlot().occupied) {
        if (seekArgument()) {
            readWord(); // already loaded on the first pass: pass over the name
        }
        return;
    }
    if (!activeSlotInRange()) {
        invalidObjectReference();
        return;
    }
    if (!seekArgument()) {
        return;
    }
    std::string name = readWord();
    setDefaultSuffix(name, defaultSuffix);
    // The path is the object folder followed by the name, after setDefaultSuffix has been applied
    // to the name.
    const std::string path = objectPath + name;
    ObjectSlot& slot = activeSlot();
    if (kind == SlotKind::compound) {
        slot.object = std::make_unique<CompoundObject>(path);
    } else {
        slot.object = std::make_unique<WireObject>(path);
    }
    slot.kind = kind;
    // error stays 0 unless the read or the object's load sets it. When the read gives nothing, the
    // read's own error is what decides the message below.
    uint16_t error = 0;
    std::optional<std::string> contents = host.files.read(path, largestObjectFile, error);
    if (contents) {
        error = slot.object->load(std::move(*contents));
    }
    if (error != 0) {
        macroError("Can not load " + path);
        endPass();
    }
    slot.occupied = true;
}

void Animation::transformCommand(void (Object3d::*operation)(Axis, Real)) {
    if (!objectCheck() || !seekArgument()) {
        return;
    }
    readAxis();
    // readAxis takes the axis letter that seekArgument left in look. The value is then the
    // expression after it, applied through the member pointer to the active object.
    const Real value = expression();
    (activeSlot().object.get()->*operation)(axis, value);
}

void Animation::childTransformCommand(void (CompoundObject::*operation)(int16_t, Axis, Real)) {
    if (!compoundCheck() || !seekArgument()) {
        return;
    }
    // The child number comes first and passes through roundReal and lowWord. After blanks, look is
    // refreshed from the cursor's character so that readAxis sees the axis letter, and then the
    // value expression is read.
    const Real child = expression();
    skipBlanks(currentLineText, cursorColumn);
    look = characterAt(cursorColumn);
    readAxis();
    const Real value = expression();
    (activeCompound().*operation)(lowWord(roundReal(child)), axis, value);
}

// A missing comma ends the program.
bool Animation::expectComma() {
    skipBlanks(currentLineText, cursorColumn);
    if (!skipChar(currentLineText, cursorColumn, ',')) {
        // Unlike a missing argument, which ends only the pass, a missing comma stops the program.
        stopWith(100, "Error - , expected");
        return false;
    }
    skipBlanks(currentLineText, cursorColumn);
    return true;
}

void Animation::selectCommand(Canvas&) {
    if (seekArgument()) {
        // The slot number is read as a plain number word, not as an expression, so a non-number
        // word selects slot 0, which fails every later object check.
        activeSlotNumber = lowWord(roundReal(readNumber()));
    }
}

void Animation::loadComplexCommand(Canvas&) {
    loadCommand(SlotKind::compound, "3ds");
}

void Animation::loadSimpleCommand(Canvas&) {
    loadCommand(SlotKind::wire, "3d2");
}

void Animation::rotateCommand(Canvas&) {
    transformCommand(&Object3d::rotate);
}

void Animation::scaleCommand(Canvas&) {
    transformCommand(&Object3d::scale);
}

void Animation::moveCommand(Canvas&) {
    transformCommand(&Object3d::move);
}

void Animation::rotateChildCommand(Canvas&) {
    childTransformCommand(&CompoundObject::rotateChild);
}

void Animation::scaleChildCommand(Canvas&) {
    childTransformCommand(&CompoundObject::scaleChild);
}

void Animation::moveChildCommand(Canvas&) {
    if (!compoundCheck() || !seekArgument()) {
        return;
    }
    const Real child = expression();
    skipBlanks(currentLineText, cursorColumn);
    const Real distance = expression();
    activeCompound().moveChild(lowWord(roundReal(child)), axis, distance);
}

// The three coordinates stand on one line with compulsory commas between them. When no
// argument is found before the macro ends, the pass ends quietly.
void Animation::placeCommand(Canvas&) {
    if (!objectCheck() || !seekArgument()) {
        return;
    }
    // For "1,2,3" the object is placed at (1, 2, 3). Blanks are allowed around each comma, but
    // each comma must be on the same line as the numbers.
    const Real x = expression();
    if (!expectComma()) {
        return;
    }
    const Real y = expression();
    if (!expectComma()) {
        return;
    }
    const Real z = expression();
    activeSlot().object->placeAt(x, y, z);
}

void Animation::originCommand(Canvas&) {
    if (!objectCheck()) {
        return;
    }
    Object3d& object = *activeSlot().object;
    object.placeAt(0, 0, 0);
    object.screenPointsCurrent = false;
}

// A colour index above 15 takes the row of its value modulo 16.
void Animation::paintCommand(Canvas& canvas) {
    if (!objectCheck()) {
        return;
    }
    // colourIndex % 16 picks the colour row, so index 17 paints with row 1.
    const int32_t* colour = colourTable[colourIndex % 16];
    // The previous pen is restored after painting, so the colour is in force only during this
    // command.
    const uint32_t previousPen = canvas.pen();
    canvas.makePen(rgbOf(lowByte(colour[red]), lowByte(colour[green]), lowByte(colour[blue])));
    activeSlot().object->paint(canvas, view);
    canvas.setPen(previousPen);
}

void Animation::colourBlackCommand(Canvas&) {
    colourIndex = 0;
}

void Animation::colourWhiteCommand(Canvas&) {
    colourIndex = 15;
}

void Animation::colourCommand(Canvas&) {
    if (seekArgument()) {
        colourIndex = lowByte(truncReal(expression()));
    }
}

void Animation::perspectiveCommand(Canvas&) {
    if (!seekArgument()) {
        return;
    }
    // Only the first character of the argument counts: '0' turns perspective off, '1' turns it on,
    // and anything else leaves it as it was.
    if (look == '0') {
        view.perspective = false;
    } else if (look == '1') {
        view.perspective = true;
    }
}

void Animation::statementCommand(Canvas&) {
    // The expression is evaluated for its effects, and its value is discarded.
    expression();
}
