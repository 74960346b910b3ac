#pragma once
// The scope that installs a per-thread table for the outermost read or write on this thread:
// the first scope on a thread makes the table and deletes it when it ends, nested scopes share it.
// Table befriends RWTableScope<Table> (its constructor and destructor are private).

template <typename Table>
class RWTableScope
{
public:
    RWTableScope()
    {
        if (current_ == nullptr)
        {
            owned_ = new Table;
            current_ = owned_;
        }
    }

    ~RWTableScope()
    {
        if (owned_ != nullptr)
        {
            current_ = nullptr;
            delete owned_;
        }
    }

    RWTableScope (const RWTableScope&) = delete;
    RWTableScope& operator= (const RWTableScope&) = delete;

    bool outermost() const { return owned_ != nullptr; }

    // The table of the outermost scope active on this thread, or null.
    static Table* current() { return current_; }

protected:
    Table* owned_ = nullptr;

private:
    static inline thread_local Table* current_ = nullptr;
};
