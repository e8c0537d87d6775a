// ROOT's cleanup mechanism (TObject::~TObject, TROOT::GetListOfCleanups,
// TList/THashList/TDirectory::RecursiveRemove, TDirectory::Append): an object
// marked kMustCleanup is handed to every list and watcher in the cleanups
// when it is deleted.
#include "THashList.h"
#include "TDirectory.h"
#include "TList.h"
#include "TNamed.h"
#include "TROOT.h"
#include "TSeqCollection.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

/// Records what the cleanups hand it, as a user's watcher would.
class Watcher : public TObject {
public:
   std::vector<const TObject *> fRemoved;
   void RecursiveRemove(TObject *obj) override { fRemoved.push_back(obj); }
};

/// Keeps a watcher in gROOT's cleanups for the length of a test.
class CleanupTest : public testing::Test {
protected:
   Watcher fWatcher;
   void SetUp() override { gROOT->GetListOfCleanups()->Add(&fWatcher); }
   void TearDown() override { gROOT->GetListOfCleanups()->Remove(&fWatcher); }
   Bool_t Told(const TObject *obj) const
   {
      for (const TObject *o : fWatcher.fRemoved)
         if (o == obj) return kTRUE;
      return kFALSE;
   }
};

TEST_F(CleanupTest, TObjectDestructorNotifiesOnlyWithMustCleanup)
{
   struct Case {
      const char *fName;
      Bool_t fMustCleanup;
   };
   for (const Case &c : {Case{"marked", kTRUE}, Case{"unmarked", kFALSE}}) {
      TNamed *obj = new TNamed(c.fName, "");
      obj->SetBit(TObject::kMustCleanup, c.fMustCleanup);
      const TObject *address = obj;
      delete obj;
      EXPECT_EQ(Told(address), c.fMustCleanup) << c.fName;
      fWatcher.fRemoved.clear();
   }
}

TEST_F(CleanupTest, AppendToDirectoryMarksAndDeletionRemoves)
{
   TNamed *obj = new TNamed("cleanup_in_memory", "");
   ASSERT_FALSE(obj->TestBit(TObject::kMustCleanup));
   gROOT->Append(obj);
   EXPECT_TRUE(obj->TestBit(TObject::kMustCleanup));
   ASSERT_EQ(gROOT->GetList()->FindObject("cleanup_in_memory"), obj);
   const TObject *address = obj;
   delete obj;
   EXPECT_EQ(gROOT->GetList()->FindObject("cleanup_in_memory"), nullptr);
   EXPECT_TRUE(Told(address));
}

TEST_F(CleanupTest, ListsRemoveTheObjectAndPassItOn)
{
   // A list in the cleanups holding the object and a nested list holding it
   // too: both forget it; THashList behaves as TList.
   for (Bool_t hashed : {kFALSE, kTRUE}) {
      TList *outer = hashed ? new THashList : new TList;
      TList inner;
      TNamed *obj = new TNamed("cleanup_listed", "");
      obj->SetBit(TObject::kMustCleanup);
      outer->Add(obj);
      outer->Add(&inner);
      inner.Add(obj);
      gROOT->GetListOfCleanups()->Add(outer);
      delete obj;
      EXPECT_EQ(outer->GetSize(), 1) << (hashed ? "THashList" : "TList");
      EXPECT_EQ(outer->First(), &inner);
      EXPECT_EQ(inner.GetSize(), 0);
      gROOT->GetListOfCleanups()->Remove(outer);
      delete outer;
   }
}

TEST_F(CleanupTest, CleanupsHoldTheRegistries)
{
   TSeqCollection *cleanups = gROOT->GetListOfCleanups();
   EXPECT_STREQ(cleanups->GetName(), "Cleanups");
   EXPECT_NE(cleanups->FindObject(gROOT->GetListOfCanvases()), nullptr);
   EXPECT_NE(cleanups->FindObject(gROOT->GetListOfFiles()), nullptr);
}

} // namespace
