#pragma once

/// A first-in first-out list of records that link through their member `next`. It owns nothing and locks nothing.
template <typename Node>
class LinkedList {
public:
    Node* first() const { return m_first; }

    void append(Node& node)
    {
        node.next = nullptr;
        (m_last ? m_last->next : m_first) = &node;
        m_last = &node;
    }

    /// Null when the list is empty.
    Node* takeFirst()
    {
        Node* node = m_first;
        if (node)
            unlink(*node, nullptr);
        return node;
    }

    /// Does nothing when the node is not on the list.
    void remove(Node& node)
    {
        for (Node *previous = nullptr, *current = m_first; current; previous = current, current = current->next) {
            if (current == &node)
                return unlink(node, previous);
        }
    }

private:
    void unlink(Node& node, Node* previous)
    {
        (previous ? previous->next : m_first) = node.next;
        if (m_last == &node)
            m_last = previous;
    }

    Node* m_first = nullptr;
    Node* m_last = nullptr;
};
